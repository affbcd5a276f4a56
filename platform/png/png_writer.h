// Pictures as PNG files, written with libpng. The headless runner's screenshots, the desktop
// window's F12 and the resource compiler's pictures and icons all go through here; the
// library-free core never writes files of its own.
#pragma once

#include <cstdint>
#include <string>

enum class PngAlpha {
    Drop,  // an opaque RGB picture: the top byte of every pixel is ignored
    Keep,  // RGBA: the top byte is each pixel's opacity
};

// Writes a width x height picture of 0xAARRGGBB pixels, row-major, to path. On failure returns
// false and sets *error (when not null) to one line naming the file and what went wrong; a
// regular file that could not be written whole is removed.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              std::string* error, PngAlpha alpha = PngAlpha::Drop);
