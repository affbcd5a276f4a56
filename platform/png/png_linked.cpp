// Pictures where the writer is part of the program (the Windows edition, which loads no
// modules): WritePngOnDemand is WritePng.
#include "platform/png/png_loader.h"
#include "platform/png/png_writer.h"

bool WritePngOnDemand(const std::string& path, const std::uint32_t* pixels, int width, int height,
                      std::string* error) {
    return WritePng(path, pixels, width, height, error, PngAlpha::Drop);
}
