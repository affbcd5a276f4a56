# The Windows edition (scripts/windows.sh, cross-compiled with cmake/mingw-w64-x86_64.cmake):
# one program, fuselark.exe, holding the game, the core, the toolkit, the headless runner and
# the window backend over the system's own window, linked statically so that it needs no DLL
# but the system's. Included by the top-level CMakeLists.txt once it has declared the program.

# The window backend over the system's own window: the files that call the system and those
# that meet the core keep apart (platform/win32/system_window.h).
if(FUSELARK_DESKTOP)
  file(GLOB win32_sources CONFIGURE_DEPENDS platform/win32/*.cpp)
  add_library(fuselark_win32 OBJECT ${win32_sources})
  target_link_libraries(fuselark_win32 PRIVATE fuselark_win32_headers fuselark_backend_api
                                               fuselark_png_loader ZLIB::ZLIB)
  target_compile_definitions(fuselark_win32 PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                    NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

  # The icon, the manifest and the version, compiled in.
  set(icon_file ${CMAKE_BINARY_DIR}/generated/fuselark.ico)
  add_custom_command(
    OUTPUT ${icon_file}
    COMMAND rescomp --windows-icon ${icon_file} ${CMAKE_SOURCE_DIR}/resources/manifest.txt
    DEPENDS rescomp ${CMAKE_SOURCE_DIR}/resources/manifest.txt
            ${CMAKE_SOURCE_DIR}/resources/icon/app32.pix ${CMAKE_SOURCE_DIR}/resources/icon/app16.pix
    VERBATIM)
  set(FUSELARK_VERSION_QUAD ${PROJECT_VERSION}.0)
  string(REPLACE "." "," FUSELARK_VERSION_COMMAS ${FUSELARK_VERSION_QUAD})
  set(MANIFEST_FILE ${CMAKE_BINARY_DIR}/generated/fuselark.manifest)
  set(ICON_FILE ${icon_file})
  configure_file(platform/win32/fuselark.manifest ${MANIFEST_FILE} @ONLY)
  configure_file(platform/win32/fuselark.rc.in ${CMAKE_BINARY_DIR}/generated/fuselark.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/generated/fuselark.rc PROPERTIES
                              OBJECT_DEPENDS "${icon_file};${MANIFEST_FILE}")
endif()

# The program, declared by the top-level file: its console and, with a window, the backend
# and the resources.
target_sources(fuselark PRIVATE platform/host/win32_console.cpp)
# The C++ and thread libraries inside the program: only the system's DLLs beside it. A program
# of the system's windows: started from Explorer it opens no console (win32_console.cpp
# attaches to the one it was started from).
target_link_options(fuselark PRIVATE -static -mwindows)
if(FUSELARK_DESKTOP)
  target_sources(fuselark PRIVATE platform/host/desktop_linked.cpp
                 ${CMAKE_BINARY_DIR}/generated/fuselark.rc)
  target_link_libraries(fuselark PRIVATE fuselark_win32_headers fuselark_win32
                                         fuselark_desktop_shared ZLIB::ZLIB)
  target_compile_definitions(fuselark PRIVATE FUSELARK_DESKTOP=1)
endif()

# The release: build/windows/fuselark-VERSION-windows-x64.zip (packaging/windows/).
set(FUSELARK_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/fuselark-${PROJECT_VERSION}-windows-x64.zip)
configure_file(packaging/windows/README.txt ${CMAKE_BINARY_DIR}/generated/README.txt @ONLY)
set(windows_notices /usr/share/doc/libz-mingw-w64-dev/copyright
                    /usr/share/doc/mingw-w64-x86-64-dev/copyright)
list(JOIN windows_notices "|" windows_notices_arg)
add_custom_command(
  OUTPUT ${FUSELARK_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:fuselark> -DSTRIP=${CMAKE_STRIP}
          -DREADME=${CMAKE_BINARY_DIR}/generated/README.txt
          -DCOPYRIGHT=${CMAKE_SOURCE_DIR}/packaging/debian/copyright
          -DNOTICES=${windows_notices_arg} -DSTAGE=${CMAKE_BINARY_DIR}/package
          -DZIP=${FUSELARK_WINDOWS_ZIP} -P ${CMAKE_SOURCE_DIR}/packaging/windows/package.cmake
  DEPENDS fuselark ${CMAKE_SOURCE_DIR}/packaging/windows/package.cmake
          ${CMAKE_BINARY_DIR}/generated/README.txt ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
  COMMENT "Packing ${FUSELARK_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${FUSELARK_WINDOWS_ZIP})

# The yardstick of the window's CPU while playing (bench/windows_play_vs_bare.sh).
if(FUSELARK_BENCH)
  add_executable(fuselark_bare_win32_play bench/bare_win32_play.cpp)
  target_compile_definitions(fuselark_bare_win32_play PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0A00
                                                              WINVER=0x0A00)
  target_link_options(fuselark_bare_win32_play PRIVATE -static -mwindows)
endif()

if(FUSELARK_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
