// Text: glyph blending, alignment and clipping, background modes and the choice of font.
#include <gtest/gtest.h>
#include <vector>

#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "support/drawing_catalog.h"

namespace {

using namespace drawing_test;

constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);

class PlatformText : public ::testing::Test {
 protected:
    // The box around every pixel that is no longer the canvas grey; empty when none.
    static RECT ChangedBox(HDC dc) {
        RECT box{20, 20, 0, 0};
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (GetPixel(dc, x, y) != kGrey) {
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                }
            }
        }
        return box.right == 0 ? RECT{} : box;
    }

    static HDC TextCanvas(int mode) {
        HDC dc = CanvasDc(kGreyCanvas);
        SetBkMode(dc, mode);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
        return dc;
    }

    ScopedDrawingCatalog catalogInUse;
};

void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// 'B' is one row of coverage 0, 1, 127, 128, 255. Each channel goes from what lies below
// towards the text colour by coverage / 255, rounded to the nearest.
TEST_F(PlatformText, GlyphCoverageBlendsOntoWhatLiesBelow) {
    struct BlendCase {
        COLORREF below;
        COLORREF text;
        std::vector<COLORREF> row;
    };
    const BlendCase cases[] = {
        {RGB(0x10, 0x80, 0xFF),
         RGB(0xFF, 0x00, 0x20),
         {RGB(16, 128, 255), RGB(17, 127, 254), RGB(135, 64, 144), RGB(136, 64, 143),
          RGB(255, 0, 32)}},
        {RGB(0xFF, 0xFF, 0xFF),
         RGB(0, 0, 0),
         {RGB(255, 255, 255), RGB(254, 254, 254), RGB(128, 128, 128), RGB(127, 127, 127),
          RGB(0, 0, 0)}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "text " << c.text << " on " << c.below);
        HDC dc = CanvasDc(kGreyCanvas);
        HPEN pen = CreatePen(PS_SOLID, 1, c.below);
        HBRUSH brush = CreateSolidBrush(c.below);
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        Rectangle(dc, 0, 0, 20, 20);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, c.text);
        RECT rect{2, 3, 20, 20};
        DrawTextW(dc, L"B", -1, &rect, DT_LEFT);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(GetPixel(dc, 2 + i, 3), c.row[i]) << "coverage column " << i;
        }
        EXPECT_EQ(GetPixel(dc, 2, 4), c.below);
        DeleteDC(dc);
    }
}

struct PlacementCase {
    const char* name;
    const wchar_t* text;
    int length;
    RECT rect;
    UINT format;
    RECT ink;  // where the transparent text leaves its ink
};

// Glyphs: 'A' ink 3 x 4 at (1, 2), advance 5; 'W' ink 6 x 6 at (0, 0), advance 7; no '?'.
TEST_F(PlatformText, TextIsPlacedCentredAndClipped) {
    const PlacementCase cases[] = {
        {"left and top aligned", L"A", -1, {4, 5, 20, 20}, DT_LEFT, {5, 7, 8, 11}},
        {"centred on the top line", L"W", -1, {2, 1, 19, 20}, DT_CENTER, {7, 1, 13, 7}},
        // 21 pixels centred on x 10 start at x -1 (half pixels go left).
        {"centred, wider than the rectangle",
         L"WWW",
         -1,
         {8, 0, 12, 20},
         DT_CENTER | DT_NOCLIP,
         {0, 0, 19, 6}},
        {"a missing glyph advances by the average width",
         L"A?A",
         -1,
         {0, 0, 20, 20},
         DT_LEFT,
         {1, 2, 14, 6}},
        {"an explicit length", L"WA", 1, {0, 0, 20, 20}, DT_LEFT, {0, 0, 6, 6}},
        {"clipped to the rectangle", L"W", -1, {3, 2, 7, 5}, DT_LEFT, {3, 2, 7, 5}},
        {"not clipped with DT_NOCLIP", L"W", -1, {3, 2, 7, 5}, DT_NOCLIP, {3, 2, 9, 8}},
        {"an empty rectangle shows nothing", L"W", -1, {3, 2, 3, 9}, DT_LEFT, {}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = TextCanvas(TRANSPARENT);
        RECT rect = c.rect;
        DrawTextW(dc, c.text, c.length, &rect, c.format);
        ExpectRect(ChangedBox(dc), c.ink);
        DeleteDC(dc);
    }
}

TEST_F(PlatformText, OpaqueModeFillsTheCellsFirst) {
    // "A A": advances 5 + 3 + 5, so the cells run 13 pixels from the pen start, 10 rows tall.
    HDC opaque = TextCanvas(OPAQUE);
    RECT rect{2, 4, 20, 20};
    DrawTextW(opaque, L"A A", -1, &rect, DT_LEFT);
    ExpectRect(ChangedBox(opaque), {2, 4, 15, 14});
    EXPECT_EQ(GetPixel(opaque, 2, 4), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetPixel(opaque, 3, 6), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(opaque, 9, 8), RGB(0xFF, 0xFF, 0xFF));  // the space's cell

    // The cells are clipped with the text.
    HDC clipped = TextCanvas(OPAQUE);
    RECT shortRect{2, 4, 20, 9};
    DrawTextW(clipped, L"A A", -1, &shortRect, DT_LEFT);
    ExpectRect(ChangedBox(clipped), {2, 4, 15, 9});

    HDC transparent = TextCanvas(TRANSPARENT);
    DrawTextW(transparent, L"A A", -1, &rect, DT_LEFT);
    ExpectRect(ChangedBox(transparent), {3, 6, 14, 10});
    EXPECT_EQ(GetPixel(transparent, 9, 8), kGrey);
    DeleteDC(opaque);
    DeleteDC(clipped);
    DeleteDC(transparent);
}

TEST_F(PlatformText, ContextTextSettingsReturnTheirPreviousValues) {
    HDC dc = CanvasDc(kGreyCanvas);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 77), 0);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    DeleteDC(dc);
}

TEST_F(PlatformText, SurfaceTextTakesSurfaceColoursAndCentres) {
    Surface surface{20, 10, std::vector<std::uint32_t>(200, 0x000000)};
    EXPECT_EQ(MeasureText(TestFont(), L"A?W"), 5 + kFontAverageWidth + 7);
    DrawSurfaceText(surface, TestFont(), L"W", RECT{0, 0, 20, 10}, DT_CENTER, 0xFF0000);
    // (20 - 7) / 2 = 6: the ink is x 6..11, rows 0..5, in red.
    EXPECT_EQ(surface.pixels[6], 0xFF0000u);
    EXPECT_EQ(surface.pixels[5 * 20 + 11], 0xFF0000u);
    EXPECT_EQ(surface.pixels[5], 0u);
    EXPECT_EQ(surface.pixels[12], 0u);
    EXPECT_EQ(surface.pixels[6 * 20 + 6], 0u);
}

// Fonts recorded with these metrics; the names say which is which.
const FontResource kFontChoices[] = {
    {"regular 12", 12, 6, 400, 10, true, false, nullptr, 0, nullptr},
    {"bold 12", 12, 6, 700, 10, false, false, nullptr, 0, nullptr},
    {"regular 12 wide", 12, 8, 400, 10, false, true, nullptr, 0, nullptr},
    {"bold 22", 22, 12, 700, 18, false, false, nullptr, 0, nullptr},
    {"bold 25", 25, 15, 700, 20, false, false, nullptr, 0, nullptr},
    {"extra bold 25", 25, 15, 800, 20, false, false, nullptr, 0, nullptr},
};
const ResourceCatalog kFontCatalog{nullptr, 0, nullptr, 0, kFontChoices, 6, nullptr, 0};

TEST_F(PlatformText, CreateFontPicksTheNearestCompiledFont) {
    struct Choice {
        LONG height, width, weight;
        const char* chosen;
    };
    const Choice choices[] = {
        {22, 12, 700, "bold 22"},         // the message font
        {25, 15, 800, "extra bold 25"},   // the banner font
        {-22, 12, 700, "bold 22"},        // a negative height is a height too
        {24, 0, 700, "bold 25"},          // nearest height, then the weight
        {21, 0, 400, "bold 22"},          // the height counts before the weight
        {12, 6, 600, "bold 12"},          // the nearer weight
        {12, 9, 400, "regular 12 wide"},  // the nearer width
        {13, 0, 0, "regular 12"},         // weight 0 is regular; the first of equals
        {0, 0, 800, "extra bold 25"},     // height 0: any height
    };
    UseResourceCatalog(&kFontCatalog);
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.chosen);
        const FontResource* nearest = NearestFont(std::abs(c.height), c.width, c.weight);
        ASSERT_NE(nearest, nullptr);
        EXPECT_STREQ(nearest->name, c.chosen);

        // The same choice through a handle: DrawTextW gives the cell height of the font.
        LOGFONTW description;
        description.lfHeight = c.height;
        description.lfWidth = c.width;
        description.lfWeight = c.weight;
        description.lfCharSet = 161;
        HFONT font = CreateFontIndirectW(&description);
        HDC dc = CreateCompatibleDC(HDC());
        HFONT old = SelectObject(dc, font);
        RECT rect{0, 0, 1, 1};
        EXPECT_EQ(DrawTextW(dc, L"x", -1, &rect, DT_LEFT), nearest->height);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    EXPECT_STREQ(SystemFont()->name, "regular 12");
    EXPECT_STREQ(DialogFont()->name, "regular 12 wide");
}

TEST_F(PlatformText, WithoutFontsTextDrawsNothing) {
    const ResourceCatalog noFonts{nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    UseResourceCatalog(&noFonts);
    EXPECT_EQ(SystemFont(), nullptr);
    EXPECT_EQ(DialogFont(), nullptr);
    LOGFONTW description;
    description.lfHeight = 22;
    HFONT font = CreateFontIndirectW(&description);
    EXPECT_FALSE(CreateFontIndirectW(nullptr));
    UseResourceCatalog(&Catalog());
    HDC dc = CanvasDc(kGreyCanvas);
    UseResourceCatalog(&noFonts);
    RECT rect{0, 0, 20, 20};
    EXPECT_EQ(DrawTextW(dc, L"AW", -1, &rect, DT_LEFT), 0);
    SelectObject(dc, font);
    EXPECT_EQ(DrawTextW(dc, L"AW", -1, &rect, DT_LEFT), 0);
    EXPECT_EQ(DrawTextW(dc, nullptr, -1, &rect, DT_LEFT), 0);
    EXPECT_EQ(DrawTextW(dc, L"A", -1, nullptr, DT_LEFT), 0);
    UseResourceCatalog(&Catalog());
    ExpectRect(ChangedBox(dc), {});
    DeleteDC(dc);
}

}  // namespace
