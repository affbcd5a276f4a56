# The Windows edition's pictures: no libpng here, so they are written by the project's own PNG
# writer on zlib (linked statically), which is part of the program (platform/png/png_linked.cpp)
# rather than a module loaded.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
fuselark_header_set(fuselark_png_headers platform/png/png_writer.h)
add_library(fuselark_png STATIC platform/png/png_zlib_writer.cpp)
target_link_libraries(fuselark_png PUBLIC fuselark_png_headers ZLIB::ZLIB)
fuselark_header_set(fuselark_png_loader_headers platform/png/png_loader.h)
add_library(fuselark_png_loader STATIC platform/png/png_linked.cpp)
target_link_libraries(fuselark_png_loader PUBLIC fuselark_png_loader_headers
                                          PRIVATE fuselark_png_headers fuselark_png)
