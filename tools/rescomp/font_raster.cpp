/*
 * Renders a font entry of the manifest into glyph bitmaps placed in a cell of one height.
 * MeasureFont and RasterizeFont both open the font through a FaceHolder and call Measure, which
 * takes the cell height from FreeType's metrics and the average advance from rendered letters and
 * digits. RasterizeFont goes on to compare these with the recorded values, renders the whole
 * character set and settles the baseline. Glyph tops are relative to the baseline until then and
 * to the cell's top afterwards.
 */
#include "tools/rescomp/font_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <freetype/freetype.h>
#include <memory>

#include "tools/rescomp/error.h"

namespace {

// One FreeType library and face, released together.
class FaceHolder {
 public:
    explicit FaceHolder(const FontEntry& entry) {
        if (FT_Init_FreeType(&library_) != 0) {
            Fail(entry.where.file, entry.where.line, "cannot start FreeType");
        }
        if (FT_New_Face(library_, entry.ttf.c_str(), 0, &face_) != 0) {
            Fail(entry.where.file, entry.where.line, "cannot open font " + entry.ttf.string());
        }
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(entry.pixelSize)) != 0) {
            Fail(entry.where.file, entry.where.line, "font cannot take that pixel size");
        }
    }
    ~FaceHolder() {
        // The face goes first: FT_Done_FreeType also discards the library's faces, so releasing
        // one after it would touch freed memory.
        if (face_) {
            FT_Done_Face(face_);
        }
        if (library_) {
            FT_Done_FreeType(library_);
        }
    }
    // A copy would release the same handles a second time.
    FaceHolder(const FaceHolder&) = delete;
    FaceHolder& operator=(const FaceHolder&) = delete;
    FT_Face Face() const { return face_; }

 private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

std::string Codepoint(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", c);
    return text;
}

// The glyph with its top measured from the baseline; RasterizeFont moves it to the cell's top.
Glyph RenderGlyph(const FontEntry& entry, FT_Face face, std::uint32_t codepoint) {
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph shape, which would otherwise be rendered without any
    // error.
    if (index == 0) {
        Fail(entry.where.file, entry.where.line,
             entry.ttf.filename().string() + " has no glyph for " + Codepoint(codepoint));
    }
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) {
        Fail(entry.where.file, entry.where.line,
             "cannot render " + Codepoint(codepoint) + " at pixel size " +
                 std::to_string(entry.pixelSize));
    }
    // The slot belongs to the face and is overwritten by the next load, so everything needed is
    // copied into the Glyph.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.codepoint = codepoint;
    glyph.left = slot->bitmap_left;
    // FreeType counts bitmap_top upwards, cells count downwards: a glyph reaching 9 pixels above
    // the baseline gets top -9.
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // Advances come in 1/64 pixel and are rounded to the nearest whole one: 480 is 7.5 and becomes
    // 8.
    glyph.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    for (int row = 0; row < glyph.height; ++row) {
        // Rows lie pitch bytes apart, which can be more than the width, so they are copied one by
        // one without the padding. A space has no rows and keeps an empty coverage but a real
        // advance.
        const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), line, line + glyph.width);
    }
    return glyph;
}

// Expects the pixel size to be set already, which FaceHolder does. The name carries the recorded
// height, not the measured one.
RasterFont Measure(const FontEntry& entry, FT_Face face) {
    RasterFont font;
    std::string style = face->style_name ? face->style_name : "";
    font.name = std::string(face->family_name ? face->family_name : "?") +
                (style == "Book" || style == "Regular" ? "" : " " + style) + " " +
                std::to_string(entry.height);
    // FreeType's scaled line metrics, ascender rounded up and descender down.
    font.ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    // The descender is negative below the baseline, so it is negated before rounding up: -200
    // gives (200 + 63) / 64 = 4.
    int descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
    font.cellHeight = font.ascent + descent;
    int total = 0;
    int count = 0;
    // Each string holds the first and last character of a range; together they make 62 characters,
    // so the division below never meets a zero count.
    for (const char* range : {"az", "AZ", "09"}) {
        for (char c = range[0]; c <= range[1]; ++c, ++count) {
            total += RenderGlyph(entry, face, static_cast<unsigned char>(c)).advance;
        }
    }
    font.averageAdvance = static_cast<double>(total) / count;
    return font;
}

}  // namespace

RasterFont MeasureFont(const FontEntry& entry) {
    FaceHolder holder(entry);
    return Measure(entry, holder.Face());
}

RasterFont RasterizeFont(const FontEntry& entry, const std::set<std::uint32_t>& extra) {
    FaceHolder holder(entry);
    RasterFont font = Measure(entry, holder.Face());
    char measured[96];
    std::snprintf(measured, sizeof measured, "measures height %d, average width %.2f",
                  font.cellHeight, font.averageAdvance);
    // The height must match exactly, while the average may be off by less than one pixel.
    if (entry.height != font.cellHeight ||
        std::fabs(entry.averageWidth - font.averageAdvance) >= 1.0) {
        Fail(entry.where.file, entry.where.line,
             "font at pixel size " + std::to_string(entry.pixelSize) + " " + measured +
                 ", not the recorded height " + std::to_string(entry.height) + ", average width " +
                 std::to_string(entry.averageWidth));
    }
    // A set drops extras that repeat the ASCII range and hands the codepoints over in ascending
    // order, which leaves font.glyphs sorted.
    std::set<std::uint32_t> codepoints = extra;
    for (std::uint32_t c = 32; c <= 126; ++c) {
        codepoints.insert(c);
    }
    int above = 0;  // the most any glyph reaches above and below the baseline
    int below = 0;
    for (std::uint32_t c : codepoints) {
        Glyph glyph = RenderGlyph(entry, holder.Face(), c);
        // Glyphs without ink, such as the space, have no say in the baseline.
        if (glyph.height > 0) {
            above = std::max(above, -glyph.top);
            below = std::max(below, glyph.top + glyph.height);
        }
        font.glyphs.push_back(std::move(glyph));
    }
    // A glyph hanging below the font's descent lifts the baseline, if the cell has room.
    font.ascent = std::min(font.ascent, font.cellHeight - below);
    // With a cell of 16, an ascent of 13 and a glyph reaching 4 below, the ascent becomes 12;
    // another glyph reaching 13 above the baseline then fails here.
    if (font.ascent < above) {
        Fail(entry.where.file, entry.where.line,
             "glyphs reach " + std::to_string(above) + " above and " + std::to_string(below) +
                 " below the baseline: more than the " + std::to_string(font.cellHeight) +
                 "-pixel cell");
    }
    // Done last because the ascent may have just changed: top -9 with ascent 12 becomes row 3. The
    // check above keeps inked glyphs from starting above row 0.
    for (Glyph& glyph : font.glyphs) {
        glyph.top += font.ascent;
    }
    return font;
}
