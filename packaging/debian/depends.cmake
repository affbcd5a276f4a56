# Run by CPack on the files staged for the Debian package, after games_dir.cmake: the
# package's dependencies, worked out by dpkg-shlibdeps from the libraries the program and its
# modules link. CPack's own way of doing this also makes the package run ldconfig when it is
# installed and removed, which is for packages with public libraries; the modules in
# /usr/lib/fuselark/ are the program's own, so the package has no maintainer scripts at all.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB binaries ${staged}/games/* ${staged}/lib/fuselark/*.so)
# dpkg-shlibdeps runs where it finds a debian/control; an empty one will do.
set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
file(WRITE ${work}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${binaries}
                WORKING_DIRECTORY ${work}
                OUTPUT_VARIABLE found
                ERROR_VARIABLE problems
                RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${work})
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${binaries}: ${problems}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
