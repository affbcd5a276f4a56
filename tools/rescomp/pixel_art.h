// Pixel-art pictures (.pix): a palette of one-character keys, then the rows of pixels.
//
//   palette
//   . 66FF66
//   _ transparent      (only where transparency is allowed)
//   pixels
//   ..__..
//
// Exactly the expected number of rows, each exactly the expected width; '#' starts a comment
// anywhere; blank and comment-only lines are skipped.
#pragma once

#include <filesystem>

#include "tools/rescomp/image.h"

// Reads a width x height picture; transparent pixels get alpha 0, all others alpha 255.
Image ReadPixelArt(const std::filesystem::path& file, int width, int height, bool allowTransparent);
