# Writes PAGE/sw.js from TEMPLATE: the files it keeps (FILES, names in PAGE separated by
# commas), each with the SHA-256 of its bytes, and its stamp, a digest of each of those files'
# name and contents, so that a browser that kept another build takes this one.
#
#   cmake -DPAGE=DIR -DTEMPLATE=sw.js -DFILES=index.html,page.js,... -P stamp_service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(PAGE_FILES "{")
foreach(file IN LISTS files)
  if(NOT EXISTS ${PAGE}/${file})
    message(FATAL_ERROR "${PAGE}/${file}: the service worker is to keep it, but it is missing")
  endif()
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(NOT PAGE_FILES STREQUAL "{")
    string(APPEND PAGE_FILES ", ")
  endif()
  string(APPEND PAGE_FILES "\"${file}\": \"${digest}\"")
endforeach()
string(APPEND PAGE_FILES "}")
string(SHA256 PAGE_STAMP "${digests}")
string(SUBSTRING ${PAGE_STAMP} 0 16 PAGE_STAMP)
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
# Written or not, it is now as new as the files it was made from.
file(TOUCH_NOCREATE ${PAGE}/sw.js)
