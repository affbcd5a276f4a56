// The PNG writer as a module of its own, fuselark-png.so: it holds WritePng and links libpng
// and zlib, which the program loads only with it (platform/png/png_loader.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/png/png_writer.h"

// WritePng under a C name: the entry the program looks up in the module.
extern "C" [[gnu::visibility("default")]] bool FuselarkWritePng(const std::string* path,
                                                                const std::uint32_t* pixels,
                                                                int width, int height,
                                                                std::string* error, PngAlpha alpha);
