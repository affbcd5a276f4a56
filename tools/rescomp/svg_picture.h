// SVG pictures, rendered at build time by rsvg-convert (librsvg) to exactly the size the
// manifest gives, then flattened onto black.
#pragma once

#include <filesystem>

#include "tools/rescomp/image.h"

// Fails when the SVG declares another size (viewBox, or width and height) than
// width x height, or when rsvg-convert fails.
Image RenderSvg(const std::filesystem::path& file, int width, int height);
