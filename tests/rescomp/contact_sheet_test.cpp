// The contact sheet of fixtures/good shows its pictures three times enlarged.
#include <cstdint>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

#include "platform/resource_catalog.h"

namespace {

// Reads the contact sheet PNG and searches it for each bitmap of the catalogue at three times its
// size. ReadSheet decodes the file to packed RGB bytes, At joins three of them into the 0xRRGGBB
// form the catalogue uses, and ShowsEnlarged tries every position. The search does not depend on
// how the sheet is laid out.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

Sheet ReadSheet() {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Sheet sheet;
    if (!png_image_begin_read_from_file(&png, FIXTURE_SHEET)) {
        return sheet;
    }
    png.format = PNG_FORMAT_RGB;
    sheet.rgb.resize(PNG_IMAGE_SIZE(png));
    // The size is set only after a complete read, so any failure leaves width at 0, which the test
    // asserts on.
    if (png_image_finish_read(&png, nullptr, sheet.rgb.data(), 0, nullptr)) {
        sheet.width = static_cast<int>(png.width);
        sheet.height = static_cast<int>(png.height);
    }
    return sheet;
}

// Whether the bitmap appears on the sheet with every pixel a 3 x 3 block.
bool ShowsEnlarged(const Sheet& sheet, const BitmapResource& bitmap) {
    constexpr int kScale = 3;
    // A bitmap whose enlarged size exceeds the sheet never enters the loops and counts as missing.
    for (int top = 0; top + bitmap.height * kScale <= sheet.height; ++top) {
        for (int left = 0; left + bitmap.width * kScale <= sheet.width; ++left) {
            bool all = true;
            for (int y = 0; all && y < bitmap.height * kScale; ++y) {
                for (int x = 0; all && x < bitmap.width * kScale; ++x) {
                    // Integer division maps sheet pixels 0 to 2 to bitmap pixel 0, 3 to 5 to pixel
                    // 1, and so on; the first mismatch ends this position.
                    all = sheet.At(left + x, top + y) ==
                          bitmap.pixels[(y / kScale) * bitmap.width + x / kScale];
                }
            }
            if (all) {
                return true;
            }
        }
    }
    return false;
}

TEST(ContactSheet, ShowsEveryBitmapThreeTimesEnlarged) {
    Sheet sheet = ReadSheet();
    ASSERT_GT(sheet.width, 0) << "cannot read " << FIXTURE_SHEET;
    for (int i = 0; i < kResourceCatalog.bitmapCount; ++i) {
        EXPECT_TRUE(ShowsEnlarged(sheet, kResourceCatalog.bitmaps[i]))
            << kResourceCatalog.bitmaps[i].name;
    }
}

}  // namespace
