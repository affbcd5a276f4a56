// Rasterizing the compiled fonts with FreeType: light hinting, 8-bit antialiased coverage.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/rescomp/manifest.h"

struct Glyph {
    std::uint32_t codepoint = 0;
    int left = 0;  // pen position to the bitmap's left edge
    int top = 0;   // cell top to the bitmap's top edge
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width x height, row-major
};

struct RasterFont {
    std::string name;           // family, style unless regular, recorded height
    int ascent = 0;             // baseline from the cell's top
    int cellHeight = 0;         // measured: ascent + descent
    double averageAdvance = 0;  // measured over a..z, A..Z, 0..9
    std::vector<Glyph> glyphs;  // sorted by codepoint
};

// Rasterizes the codepoints (ASCII 32..126 are always included) at the entry's pixel size.
// Fails, naming the manifest line, when the recorded height or average width is not what
// the font really measures (height exactly, width within one pixel) or a glyph is missing.
RasterFont RasterizeFont(const FontEntry& entry, const std::set<std::uint32_t>& extra);

// The same measurements without the checks, for choosing pixel sizes.
RasterFont MeasureFont(const FontEntry& entry);
