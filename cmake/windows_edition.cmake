# The Windows edition (scripts/windows.sh, cross-compiled with cmake/mingw-w64-x86_64.cmake):
# one program, fuselark.exe, holding the game, the core, the toolkit, the headless runner and
# the window backend over the system's own window, linked statically so that it needs no DLL
# but the system's. Included by the top-level CMakeLists.txt after the game and the core.

# No libpng here: pictures are written by the project's own PNG writer on zlib, linked in.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
fuselark_header_set(fuselark_png_headers platform/png/png_writer.h)
add_library(fuselark_png STATIC platform/png/png_zlib_writer.cpp)
target_link_libraries(fuselark_png PUBLIC fuselark_png_headers ZLIB::ZLIB)
fuselark_header_set(fuselark_png_loader_headers platform/png/png_loader.h)
add_library(fuselark_png_loader STATIC platform/png/png_linked.cpp)
target_link_libraries(fuselark_png_loader PUBLIC fuselark_png_loader_headers
                                          PRIVATE fuselark_png_headers fuselark_png)

# The headless backend and scenario runner.
file(GLOB headless_sources CONFIGURE_DEPENDS platform/headless/*.cpp)
add_library(fuselark_headless OBJECT ${headless_sources})
target_link_libraries(fuselark_headless PRIVATE fuselark_headless_headers fuselark_backend_api
                                        fuselark_png_loader)

# The program.
add_library(fuselark_usage OBJECT platform/host/options.cpp platform/host/usage.cpp
            platform/host/command_line.cpp)
target_link_libraries(fuselark_usage PRIVATE fuselark_host_headers)
add_executable(fuselark platform/host/main.cpp)
target_link_libraries(fuselark PRIVATE fuselark_host_headers fuselark_headless_headers
                                       fuselark_backend_api fuselark_usage fuselark_game
                                       fuselark_resources fuselark_headless fuselark_toolkit
                                       fuselark_platform fuselark_png_loader)
target_compile_definitions(fuselark PRIVATE FUSELARK_VERSION="${PROJECT_VERSION}")
# The C++ and thread libraries inside the program: only the system's DLLs beside it.
target_link_options(fuselark PRIVATE -static)

if(FUSELARK_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
