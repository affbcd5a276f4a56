// The catalogue compiled from fixtures/good holds exactly the pictures, icon, font and
// dialog of its sources.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/resource_catalog.h"
#include "platform/types.h"

namespace {

// Checks the tables compiled into kResourceCatalog against literal values that the fixture sources
// should yield. FindBitmap scans the catalogue's own list and gives null for an id that is not
// there, so it can serve as a second opinion on the kBitmapsById table. Pixels turns a bitmap's
// raw array into a vector that gtest can compare whole and print. The tests read the catalogue
// without changing it, so they share no state and may run in any order.
const BitmapResource* FindBitmap(int id) {
    for (int i = 0; i < kResourceCatalog.bitmapCount; ++i) {
        if (kResourceCatalog.bitmaps[i].id == id) {
            return &kResourceCatalog.bitmaps[i];
        }
    }
    return nullptr;
}

// Rows lie one after another without padding, so width * height values are the whole picture; a 4
// x 3 bitmap gives 12.
std::vector<std::uint32_t> Pixels(const BitmapResource& bitmap) {
    return {bitmap.pixels, bitmap.pixels + bitmap.width * bitmap.height};
}

TEST(CompiledCatalogue, HoldsEachKindOnce) {
    EXPECT_EQ(kResourceCatalog.bitmapCount, 2);
    EXPECT_EQ(kResourceCatalog.iconCount, 1);
    EXPECT_EQ(kResourceCatalog.fontCount, 1);
    EXPECT_EQ(kResourceCatalog.dialogCount, 1);
}

TEST(CompiledCatalogue, SortsBitmapsById) {
    // An assertion, not an expectation, because the lines below index entries 0 and 1.
    ASSERT_EQ(kResourceCatalog.bitmapCount, 2);
    EXPECT_EQ(kResourceCatalog.bitmaps[0].id, 5);
    EXPECT_STREQ(kResourceCatalog.bitmaps[0].name, "IDB_TILE");
    EXPECT_EQ(kResourceCatalog.bitmaps[1].id, 9);
}

TEST(CompiledCatalogue, TableOfIdsPointsAtEachBitmapAndNothingElse) {
    ASSERT_EQ(kBitmapIdLimit, 10);  // one past the largest id
    for (int id = 0; id < kBitmapIdLimit; ++id) {
        SCOPED_TRACE(id);
        // Compares addresses, so the table must point into the catalogue itself and not at a copy.
        // For an id without a bitmap FindBitmap gives null, so ids such as 0 or 6 must have a null
        // entry.
        EXPECT_EQ(kBitmapsById[id], FindBitmap(id));
    }
    // The loop would also pass if both lookups gave null, so the two real ids are checked on their
    // own.
    EXPECT_NE(kBitmapsById[5], nullptr);
    EXPECT_NE(kBitmapsById[9], nullptr);
}

TEST(CompiledCatalogue, PixelArtKeepsEveryPixel) {
    const BitmapResource* tile = FindBitmap(5);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->width, 4);
    ASSERT_EQ(tile->height, 3);
    // NOLINTNEXTLINE(readability-identifier-naming): named as the picture's palette keys
    constexpr std::uint32_t G = 0x66FF66, K = 0x000000, r = 0xCC2222, w = 0xFFFFFF;
    EXPECT_EQ(Pixels(*tile), (std::vector<std::uint32_t>{G, K, K, G,  //
                                                         G, r, w, G,  //
                                                         G, G, G, G}));
}

TEST(CompiledCatalogue, SvgIsRenderedAtItsSizeAndFlattenedOntoBlack) {
    const BitmapResource* badge = FindBitmap(9);
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(badge->width, 4);
    ASSERT_EQ(badge->height, 2);
    std::vector<std::uint32_t> pixels = Pixels(*badge);
    constexpr std::uint32_t B = 0x0000FF, G = 0x00FF00;
    // The whole first row and the left half of the second are opaque and must match exactly; the
    // last two pixels are blended and get a tolerance below.
    EXPECT_EQ(std::vector<std::uint32_t>(pixels.begin(), pixels.begin() + 6),
              (std::vector<std::uint32_t>{B, B, G, G, B, B}));
    // Red at half opacity over black: half red, whatever way the renderer rounds.
    for (int x : {2, 3}) {
        // The picture is 4 wide, so 4 + x is column x of the second row: indexes 6 and 7.
        std::uint32_t pixel = pixels[4 + x];
        // The mask drops only the red byte, so green, blue and the top byte must all be zero.
        EXPECT_EQ(pixel & 0xFF00FFFF, 0u) << std::hex << pixel;
        // Half of 255 is 127.5, so both 127 and 128 must pass.
        EXPECT_NEAR(static_cast<int>(pixel >> 16), 128, 1) << std::hex << pixel;
    }
}

TEST(CompiledCatalogue, IconKeepsBothImagesAndTheirTransparency) {
    ASSERT_EQ(kResourceCatalog.iconCount, 1);
    const IconResource& icon = kResourceCatalog.icons[0];
    EXPECT_EQ(icon.id, 7);
    ASSERT_EQ(icon.imageCount, 2);
    for (int i = 0; i < 2; ++i) {
        const IconImage& image = icon.images[i];
        // The order of the images is part of the check: the 32 pixel one first, then the 16 pixel
        // one.
        int size = i == 0 ? 32 : 16;
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        EXPECT_EQ(image.pixels[0], 0x00000000u) << "corner is see-through";
        // The pixel just right of and below the centre: index 16 * 32 + 16 = 528 in the large
        // image, 8 * 16 + 8 = 136 in the small one. Icon pixels carry their opacity in the top
        // byte, which is 0 in the bitmaps above.
        EXPECT_EQ(image.pixels[(size / 2) * size + size / 2], 0xFFFF0000u) << "red spark";
        EXPECT_EQ(image.pixels[(size / 2) * size + size / 2 - 1], 0xFF000000u) << "black body";
    }
}

TEST(CompiledCatalogue, FontHoldsPrintableAsciiAndTheDialogsCharacters) {
    ASSERT_EQ(kResourceCatalog.fontCount, 1);
    const FontResource& font = kResourceCatalog.fonts[0];
    EXPECT_EQ(font.height, 12);
    EXPECT_EQ(font.averageWidth, 6);
    EXPECT_EQ(font.weight, 400);
    EXPECT_TRUE(font.dialogFont);
    EXPECT_FALSE(font.systemFont);
    std::vector<std::uint32_t> codepoints;
    codepoints.reserve(font.glyphCount);
    for (int i = 0; i < font.glyphCount; ++i) {
        codepoints.push_back(font.glyphs[i].codepoint);
    }
    std::vector<std::uint32_t> expected;
    // 95 printable characters, and one more below. The comparison is ordered, so it also proves
    // that character c sits at index c - 32, which the next test relies on.
    for (std::uint32_t c = 32; c <= 126; ++c) {
        expected.push_back(c);
    }
    expected.push_back(0xE9);  // the caption's e acute
    EXPECT_EQ(codepoints, expected);
}

TEST(CompiledCatalogue, GlyphsSitInTheCellWithAntialiasedCoverage) {
    const FontResource& font = kResourceCatalog.fonts[0];
    ASSERT_GT(font.ascent, 0);
    ASSERT_LT(font.ascent, font.height);
    // The running sum of glyph areas. A glyph without pixels, such as the space, adds nothing, so
    // the one after it has the same offset.
    std::uint32_t nextOffset = 0;
    for (int i = 0; i < font.glyphCount; ++i) {
        const GlyphResource& glyph = font.glyphs[i];
        // Masked to seven bits to keep the trace printable; 0xE9 therefore shows up as 'i' (0x69).
        SCOPED_TRACE(std::string(1, static_cast<char>(glyph.codepoint & 0x7F)));
        EXPECT_EQ(glyph.offset, nextOffset) << "coverage is packed in glyph order";
        nextOffset += glyph.width * glyph.height;
        EXPECT_GE(glyph.top, 0);
        EXPECT_LE(glyph.top + glyph.height, font.height);
        EXPECT_GT(glyph.advance, 0);
    }
    const GlyphResource& space = font.glyphs[0];
    EXPECT_EQ(space.width * space.height, 0);

    // 'H' stands on the baseline; its stems are nearly solid (light hinting snaps only
    // vertically, so they need not be exactly 255) and its edges soft.
    const GlyphResource& h = font.glyphs['H' - 32];
    // top counts down from the top of the cell, so top + height is the row just below the glyph;
    // when that equals the ascent, the glyph ends on the baseline.
    EXPECT_EQ(h.top + h.height, font.ascent);
    const std::uint8_t* coverage = font.coverage + h.offset;
    std::vector<std::uint8_t> cells(coverage, coverage + h.width * h.height);
    EXPECT_GE(*std::max_element(cells.begin(), cells.end()), 200);
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](int c) { return c > 0 && c < 255; }));
    // Descenders go below the baseline.
    const GlyphResource& g = font.glyphs['g' - 32];
    EXPECT_GT(g.top + g.height, font.ascent);
}

TEST(CompiledCatalogue, DialogKeepsItsLayoutStyleAndTexts) {
    ASSERT_EQ(kResourceCatalog.dialogCount, 1);
    const DialogResource& dialog = kResourceCatalog.dialogs[0];
    EXPECT_EQ(dialog.id, 300);
    const DLGTEMPLATEW& t = dialog.tmpl;
    EXPECT_EQ(t.style, WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{10, 20, 100, 50}));
    EXPECT_STREQ(t.fontName, L"System");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_STREQ(t.caption, L"Caf\u00e9");
    ASSERT_EQ(t.itemCount, 3);

    const DialogItemResource& icon = t.items[0];
    EXPECT_EQ(icon.kind, DialogItemKind::Icon);
    EXPECT_EQ(icon.id, -1);
    // Refers to the catalogue's icon by its id, while the control's own id is -1.
    EXPECT_EQ(icon.iconId, 7);
    EXPECT_EQ((std::vector<int>{icon.x, icon.y, icon.cx, icon.cy}),
              (std::vector<int>{4, 4, 21, 20}));

    EXPECT_EQ(t.items[1].kind, DialogItemKind::Static);
    EXPECT_EQ(t.items[1].id, 1007);
    EXPECT_STREQ(t.items[1].text, L"No. #1 \\ top");

    EXPECT_EQ(t.items[2].kind, DialogItemKind::Button);
    EXPECT_EQ(t.items[2].id, IDOK);
    EXPECT_STREQ(t.items[2].text, L"OK");
}

}  // namespace
