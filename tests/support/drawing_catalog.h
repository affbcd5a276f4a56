// A small resource catalogue of known contents for the tests of the drawing calls, put in
// place of the compiled one for the life of a ScopedDrawingCatalog.
//
// Numbered bitmaps hold NumberedPixel(x, y) at (x, y), so a copied pixel tells where it came
// from. The font "Test 10" (the system and dialog font) has these glyphs:
//   ' '  advance 3, no bitmap
//   'A'  a full-coverage block 3 wide, 4 high, at left 1, top 2; advance 5
//   'B'  one row of coverage 0, 1, 127, 128, 255 at left 0, top 0; advance 6
//   'W'  a full-coverage block 6 x 6 at left 0, top 0; advance 7
// and none for anything else (average width 5, cell height 10).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi_objects.h"
#include "platform/platform.h"
#include "platform/resource_catalog.h"
#include "platform/resource_lookup.h"

namespace drawing_test {

constexpr std::uint32_t NumberedPixel(int x, int y) {
    return 0x00800000u | (static_cast<std::uint32_t>(y) << 9) | static_cast<std::uint32_t>(x);
}
constexpr bool IsNumbered(std::uint32_t rgb) {
    return (rgb & 0x00800000u) != 0;
}
constexpr int NumberedX(std::uint32_t rgb) {
    return static_cast<int>(rgb & 0x1FFu);
}
constexpr int NumberedY(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 9) & 0x1FFu);
}

// Bitmap ids and sizes.
constexpr int kNumbered4x4 = 1;   // 4 x 4, numbered
constexpr int kGreyCanvas = 2;    // 20 x 20, all kCanvasGrey
constexpr int kTitle = 3;         // 240 x 320, numbered
constexpr int kPadButton = 4;     // 25 x 32, numbered
constexpr int kHelpPage = 5;      // 235 x 295, numbered
constexpr int kScreenCanvas = 6;  // 240 x 294, all black
constexpr int kSmallCanvas = 7;   // 8 x 8, all black
constexpr std::uint32_t kCanvasGrey = 0x808080;

constexpr int kIconId = 189;    // one 2 x 2 image
constexpr int kDialogId = 198;  // an empty template 140 x 182

constexpr int kFontHeight = 10;
constexpr int kFontAverageWidth = 5;

const ResourceCatalog& Catalog();
const FontResource& TestFont();

// A memory device context with a new handle to that bitmap selected.
HDC CanvasDc(int bitmapId);
// The pixel of a device context as 0x00RRGGBB (the bitmaps' form), or 0xFFFFFFFF outside.
std::uint32_t RgbAt(HDC dc, int x, int y);
// Every pixel of a width x height corner of the context, row-major, as 0x00RRGGBB.
std::vector<std::uint32_t> Snapshot(HDC dc, int width, int height);

class ScopedDrawingCatalog {
 public:
    ScopedDrawingCatalog() {
        UseResourceCatalog(&Catalog());
        ResetDrawingTables();
    }
    ~ScopedDrawingCatalog() {
        ResetDrawingTables();
        UseResourceCatalog(nullptr);
    }
    ScopedDrawingCatalog(const ScopedDrawingCatalog&) = delete;
    ScopedDrawingCatalog& operator=(const ScopedDrawingCatalog&) = delete;
};

}  // namespace drawing_test
