// Reading and writing PNG files.
#pragma once

#include <filesystem>

#include "tools/rescomp/image.h"

// Any PNG, expanded to 0xAARRGGBB. Throws ResourceError naming `reportAs` when it cannot.
Image ReadPng(const std::filesystem::path& file, const std::filesystem::path& reportAs);

// An opaque RGB PNG of the image (alpha is ignored).
void WritePng(const std::filesystem::path& file, const Image& image);
