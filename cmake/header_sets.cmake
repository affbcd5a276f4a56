# Header sets: what a target may include is what its include path holds.
#
# No target has the source root on its include path (the tests excepted). Each set of headers
# gets a directory of its own in the build tree, holding exactly those headers, each as a
# one-line forward to the real file, under its path from the source root: "platform/window.h".
# A target that links the set's INTERFACE library can include those headers and no others, so
# that a game file naming a backend's or a core-internal header fails to compile.

# fuselark_header_set(NAME HEADERS...): the INTERFACE library NAME whose include directory
# holds HEADERS (paths inside the source tree, absolute or from its root). Forwards of headers
# that left the set are removed.
function(fuselark_header_set name)
  set(dir ${CMAKE_BINARY_DIR}/header_sets/${name})
  set(wanted)
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    list(APPEND wanted ${dir}/${relative})
    file(CONFIGURE OUTPUT ${dir}/${relative}
         CONTENT "#include \"${header}\"  // forwarded by cmake/header_sets.cmake\n" @ONLY)
  endforeach()
  file(GLOB_RECURSE present ${dir}/*)
  foreach(stale IN LISTS present)
    if(NOT stale IN_LIST wanted)
      file(REMOVE ${stale})
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${dir})
endfunction()

# fuselark_headers_in(OUT PATTERNS...): the headers matching PATTERNS (relative to the source
# root), found again whenever the build runs, so that a new header joins its set.
function(fuselark_headers_in out)
  set(patterns)
  foreach(pattern IN LISTS ARGN)
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/${pattern})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${patterns})
  set(${out} ${headers} PARENT_SCOPE)
endfunction()
