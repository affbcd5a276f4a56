# Writes PAGE/sw.js from TEMPLATE with the stamp of this build: a digest of the page's files,
# so that a browser that kept an older build takes the new one.
file(GLOB files ${PAGE}/*.html ${PAGE}/*.js ${PAGE}/*.wasm ${PAGE}/*.webmanifest ${PAGE}/*.png)
list(REMOVE_ITEM files ${PAGE}/sw.js)
list(SORT files)
set(digests "")
foreach(file ${files})
  file(SHA256 ${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 PAGE_STAMP "${digests}")
string(SUBSTRING ${PAGE_STAMP} 0 16 PAGE_STAMP)
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
