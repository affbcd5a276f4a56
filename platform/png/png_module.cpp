/*
 * Passes its arguments straight on to WritePng; path must not be null.
 */
#include "platform/png/png_module.h"

bool FuselarkWritePng(const std::string* path, const std::uint32_t* pixels, int width, int height,
                      std::string* error, PngAlpha alpha) {
    return WritePng(*path, pixels, width, height, error, alpha);
}
