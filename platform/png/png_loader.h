// How the programs write their pictures (the headless runner's screenshots, the window's F12):
// through the PNG writer's module, fuselark-png.so, loaded the first time a picture is
// written, so that a run that writes none loads neither libpng nor zlib.
#pragma once

#include <cstdint>
#include <string>

// Writes a width x height picture of 0xRRGGBB pixels (the top byte ignored), row-major, to
// path, as WritePng does (platform/png/png_writer.h). On failure, also when the module cannot
// be loaded, returns false and sets *error (when not null) to one line naming the file and what
// went wrong.
bool WritePngOnDemand(const std::string& path, const std::uint32_t* pixels, int width, int height,
                      std::string* error);
