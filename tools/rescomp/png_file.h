// Reading and writing PNG files.
#pragma once

#include <filesystem>

#include "platform/png/png_writer.h"
#include "tools/rescomp/image.h"

// Any PNG, expanded to 0xAARRGGBB. Throws ResourceError naming `reportAs` when it cannot.
Image ReadPng(const std::filesystem::path& file, const std::filesystem::path& reportAs);

// A PNG of the image: opaque RGB (alpha ignored) unless asked to keep the alpha. Throws
// ResourceError naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const Image& image,
              PngAlpha alpha = PngAlpha::Drop);
