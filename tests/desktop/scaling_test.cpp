#include "platform/sdl/scaling.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "platform/window.h"

TEST(DefaultScale, LargestWholeMultipleThatFitsUpToThree) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {
        {1920, 1040, 3},                  // 720 x 882 fits; 4x would too but 3 is the cap
        {3840, 2100, 3}, {1366, 728, 2},  // 3x needs 882 rows
        {1024, 600, 2},                   // exactly 588 rows at 2x
        {1024, 587, 1},                   // one row short of 2x
        {479, 2000, 1},                   // the width decides
        {200, 200, 1},                    // smaller than the picture: still 1x
        {0, 0, 2},                        // unknown desktop
        {-1, 900, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST(ScaleThatFits, AScaleTooLargeForTheDisplayComesDown) {
    struct Case {
        int asked, width, height, scale;
    };
    const Case cases[] = {
        {8, 1920, 1040, 3},  // 4x needs 1176 rows
        {4, 3840, 2100, 4},  // fits: kept, above the default's cap
        {2, 1024, 600, 2},   // exactly fits
        {3, 1024, 600, 2},   // one scale too many
        {5, 200, 200, 1},    // nothing fits: still 1x
        {6, 0, 0, 6},        // unknown display: as asked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleThatFits(c.asked, c.width, c.height), c.scale)
            << c.asked << " on " << c.width << "x" << c.height;
    }
}

TEST(FitViewport, WholeScaleCentredInTheDrawable) {
    struct Case {
        int width, height, x, y, scale;
    };
    const Case cases[] = {
        {240, 294, 0, 0, 1},
        {480, 588, 0, 0, 2},
        {1920, 1080, 600, 99, 3},  // 720 x 882: bars left and right, above and below
        {719, 2000, 119, 706, 2},  // one column short of 3x
        {1000, 588, 260, 0, 2},
        {100, 100, -70, -97, 1},  // too small: 1x, centred, cut at the edges
    };
    for (const Case& c : cases) {
        Viewport v = FitViewport(c.width, c.height);
        EXPECT_EQ(v.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(v.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.y) << c.width << "x" << c.height;
    }
}

TEST(WindowToClient, MapsThroughScaleBarsAndPixelDensity) {
    struct Case {
        const char* what;
        int x, y, windowW, windowH, drawableW, drawableH;
        bool inside;
        int clientX, clientY;
    };
    const Case cases[] = {
        {"1x origin", 0, 0, 240, 294, 240, 294, true, 0, 0},
        {"1x last pixel", 239, 293, 240, 294, 240, 294, true, 239, 293},
        {"2x both halves of a pixel", 3, 5, 480, 588, 480, 588, true, 1, 2},
        {"2x last pixel", 479, 587, 480, 588, 480, 588, true, 239, 293},
        {"3x bomb button", 303, 783, 720, 882, 720, 882, true, 101, 261},
        {"left bar", 599, 500, 1920, 1080, 1920, 1080, false, 0, 0},
        {"first column after the bar", 600, 500, 1920, 1080, 1920, 1080, true, 0, 133},
        {"right bar", 1320, 500, 1920, 1080, 1920, 1080, false, 0, 0},
        {"bar below", 700, 981, 1920, 1080, 1920, 1080, false, 0, 0},
        {"high density: points are half pixels", 120, 147, 240, 294, 480, 588, true, 120, 147},
        {"high density 2x window at 4x", 239, 293, 480, 588, 960, 1176, true, 119, 146},
        {"outside the window", -1, 10, 240, 294, 240, 294, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<POINT> p =
            WindowToClient(c.x, c.y, c.windowW, c.windowH, c.drawableW, c.drawableH);
        ASSERT_EQ(p.has_value(), c.inside) << c.what;
        if (p) {
            EXPECT_EQ(p->x, c.clientX) << c.what;
            EXPECT_EQ(p->y, c.clientY) << c.what;
        }
    }
}

// Every pixel of the scaled picture is the picture's pixel it covers, and nothing is written
// past the picture's scaled width in rows that are longer (the bars beside it).
TEST(ScaleUp, EveryPixelABlockOfItsPictureFellow) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::uint32_t>(i);
    }
    constexpr std::uint32_t kBar = 0xDEADBEEF;
    for (int scale : {1, 2, 3, 4}) {
        const std::size_t width = static_cast<std::size_t>(kClientWidth) * scale;
        const std::size_t pitch = width + 7;
        std::vector<std::uint32_t> out(pitch * kClientHeight * scale, kBar);
        ScaleUp(frame.data(), scale, out.data(), pitch);
        for (std::size_t y = 0; y < static_cast<std::size_t>(kClientHeight) * scale; ++y) {
            for (std::size_t x = 0; x < pitch; ++x) {
                std::uint32_t expected =
                    x < width ? frame[(y / scale) * kClientWidth + x / scale] : kBar;
                ASSERT_EQ(out[y * pitch + x], expected)
                    << "scale " << scale << " at (" << x << ", " << y << ")";
            }
        }
    }
}
