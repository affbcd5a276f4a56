/*
 * Builds one fixed set of test bitmaps, an icon, a font and a dialog, and hands it out as a
 * ResourceCatalog. All of it lives in a single Data object made on the first call of TheData(),
 * and Catalog() and TestFont() return references into that object, so they stay valid until the
 * program ends. CanvasDc() gives a test something to draw on, and RgbAt() and Snapshot() read the
 * result back in the bitmaps' own colour form, so the two can be compared directly.
 */
#include "support/drawing_catalog.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace drawing_test {
namespace {

std::vector<std::uint32_t> Numbered(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] = NumberedPixel(x, y);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Plain(int width, int height, std::uint32_t rgb) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb);
}

// The resource tables hold plain pointers into the vectors and arrays of this same object. Members
// are initialised in the order they are declared, so pixels and coverage must stay above the
// tables that point at them, and catalog last. A copied Data would still point into the original.
struct Data {
    std::vector<std::uint32_t> numbered4 = Numbered(4, 4);
    std::vector<std::uint32_t> grey = Plain(20, 20, kCanvasGrey);
    std::vector<std::uint32_t> title = Numbered(240, 320);
    std::vector<std::uint32_t> pad = Numbered(25, 32);
    std::vector<std::uint32_t> help = Numbered(235, 295);
    std::vector<std::uint32_t> screen = Plain(240, 294, 0);
    std::vector<std::uint32_t> small = Plain(8, 8, 0);
    BitmapResource bitmaps[7] = {
        {kNumbered4x4, "numbered", 4, 4, numbered4.data()},
        {kGreyCanvas, "grey", 20, 20, grey.data()},
        {kTitle, "title", 240, 320, title.data()},
        {kPadButton, "pad", 25, 32, pad.data()},
        {kHelpPage, "help", 235, 295, help.data()},
        {kScreenCanvas, "screen", 240, 294, screen.data()},
        {kSmallCanvas, "small", 8, 8, small.data()},
    };

    std::uint32_t iconPixels[4] = {0xFF000000, 0x00FFFFFF, 0xFFFF0000, 0x80FFFFFF};
    IconImage iconImage{2, 2, iconPixels};
    IconResource icons[1] = {{kIconId, "icon", &iconImage, 1}};

    DialogResource dialogs[1] = {
        {kDialogId, "about", {0, 0, 0, 140, 182, L"System", 8, nullptr, nullptr, 0}}};

    // Coverage: 'A' 12 bytes of 255, 'B' the ramp, 'W' 36 bytes of 255.
    std::vector<std::uint8_t> coverage = [] {
        const std::uint8_t ramp[] = {0, 1, 127, 128, 255};
        std::vector<std::uint8_t> c(12 + 5 + 36, 255);
        std::copy(std::begin(ramp), std::end(ramp), c.begin() + 12);
        return c;
    }();
    // The last number is where the glyph's coverage starts: 'A' takes 3 x 4 = 12 bytes from 0, 'B'
    // 5 bytes from 12, and 'W' 36 bytes from 12 + 5 = 17.
    GlyphResource glyphs[4] = {
        {' ', 0, 0, 0, 0, 3, 0},
        {'A', 1, 2, 3, 4, 5, 0},
        {'B', 0, 0, 5, 1, 6, 12},
        {'W', 0, 0, 6, 6, 7, 17},
    };
    FontResource fonts[1] = {{"Test 10", kFontHeight, kFontAverageWidth, 400, 8, true, true, glyphs,
                              4, coverage.data()}};

    ResourceCatalog catalog{bitmaps, 7, icons, 1, fonts, 1, dialogs, 1};
};

const Data& TheData() {
    static const Data data;
    return data;
}

}  // namespace

const ResourceCatalog& Catalog() {
    return TheData().catalog;
}

HDC CanvasDc(int bitmapId) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, LoadBitmapW(HINSTANCE(), bitmapId));
    return dc;
}

std::uint32_t RgbAt(HDC dc, int x, int y) {
    COLORREF color = GetPixel(dc, x, y);
    // Must come before the channels are swapped, which would turn this value into 0x00FFFFFF, the
    // same as a white pixel.
    if (color == 0xFFFFFFFF) {
        return color;
    }
    // A COLORREF keeps red in the lowest byte: 0x00332211 becomes 0x00112233.
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

std::vector<std::uint32_t> Snapshot(HDC dc, int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(RgbAt(dc, x, y));
        }
    }
    return pixels;
}
const FontResource& TestFont() {
    return TheData().fonts[0];
}

}  // namespace drawing_test
