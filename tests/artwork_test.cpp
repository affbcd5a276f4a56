// The pictures' buttons lie under their tap regions as the game draws the pictures.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

#include "gfx/sprites.h"
#include "platform/internal.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Split(std::uint32_t pixel) {
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

// The title's buttons: pale olive faces with dark olive lettering, on a dark red field.
bool IsOlive(Rgb c) {
    return std::abs(c.r - c.g) <= 24 && c.g >= c.b + 20;
}
// The help pages' arrows: deep red on the pink page.
bool IsArrowRed(Rgb c) {
    return c.r >= 0xB0 && c.g <= 0x40 && c.b <= 0x70;
}
// The OK button: a black oval with white lettering, neither of them pink.
bool IsNeutral(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 24;
}
// The continue prompt's answers: green words on green plates, on black.
bool IsGreen(Rgb c) {
    return c.g >= 0x40 && c.g >= 2 * c.r && c.g >= 2 * c.b;
}

// How a picture is stretched onto the screen: the source rectangle onto the destination.
struct Blit {
    int dx, dy, dw, dh;
    int sx, sy, sw, sh;
};

constexpr Blit kTitleBlit = {0, 0, 240, 304, 0, 10, 240, 320};
constexpr Blit kHelpBlit = {0, 0, 240, 294, 0, 0, 235, 295};
constexpr Blit kContinueBlit = {0, 0, 240, 300, 0, 0, 240, 296};  // the last, full-size frame

struct TapCase {
    const char* name;
    int picture;
    Blit blit;
    int left, top, right, bottom;  // the tap region on the screen, inclusive
    bool (*isButton)(Rgb);
};

const TapCase kTapCases[] = {
    {"title Start", IDB_TITLE, kTitleBlit, 7, 235, 59, 257, IsOlive},
    {"title About", IDB_TITLE, kTitleBlit, 12, 267, 57, 272, IsOlive},
    {"title Help", IDB_TITLE, kTitleBlit, 175, 264, 224, 277, IsOlive},
    {"title Exit", IDB_TITLE, kTitleBlit, 177, 236, 221, 244, IsOlive},
    {"help page 1 forward arrow", IDB_HELP1, kHelpBlit, 208, 252, 222, 276, IsArrowRed},
    {"help page 2 back arrow", IDB_HELP2, kHelpBlit, 9, 260, 23, 282, IsArrowRed},
    {"help page 2 OK", IDB_HELP2, kHelpBlit, 85, 213, 139, 235, IsNeutral},
    {"continue YES", IDB_CONTINUE, kContinueBlit, 62, 190, 102, 215, IsGreen},
    {"continue NO", IDB_CONTINUE, kContinueBlit, 135, 171, 192, 213, IsGreen},
};

// The picture pixel the blit puts on screen pixel (x, y): nearest, as StretchBlt maps it.
Rgb PixelShownAt(const BitmapResource& picture, const Blit& blit, int x, int y) {
    int px = blit.sx + (x - blit.dx) * blit.sw / blit.dw;
    int py = blit.sy + (y - blit.dy) * blit.sh / blit.dh;
    EXPECT_TRUE(px >= 0 && px < picture.width && py >= 0 && py < picture.height)
        << "(" << x << ", " << y << ") maps outside the picture to (" << px << ", " << py << ")";
    px = std::clamp(px, 0, picture.width - 1);
    py = std::clamp(py, 0, picture.height - 1);
    return Split(picture.pixels[py * picture.width + px]);
}

class Artwork : public ::testing::Test {
 protected:
    void SetUp() override { UseResourceCatalog(nullptr); }

    static const BitmapResource& Picture(int id) {
        const BitmapResource* picture = FindBitmapResource(id);
        EXPECT_NE(picture, nullptr) << "no bitmap " << id;
        static const std::uint32_t kNothing = 0;
        static const BitmapResource kEmpty = {0, "", 1, 1, &kNothing};
        return picture != nullptr ? *picture : kEmpty;
    }
};

// Not just the centre pixel, which may fall on a letter of the label: the 5 x 5 block around
// it, so a label left behind by a moved button does not pass for the button.
TEST_F(Artwork, EveryTapRegionCentreShowsItsButton) {
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        const BitmapResource& picture = Picture(c.picture);
        int cx = (c.left + c.right) / 2;
        int cy = (c.top + c.bottom) / 2;
        for (int y = cy - 2; y <= cy + 2; ++y) {
            for (int x = cx - 2; x <= cx + 2; ++x) {
                Rgb shown = PixelShownAt(picture, c.blit, x, y);
                EXPECT_TRUE(c.isButton(shown))
                    << "screen (" << x << ", " << y << ") shows RGB(" << shown.r << ", " << shown.g
                    << ", " << shown.b << ")";
            }
        }
    }
}

// The button tests above mean something only if the picture's background fails them.
TEST_F(Artwork, BackgroundIsNotTakenForAButton) {
    struct BackgroundCase {
        const char* name;
        int picture;
        Blit blit;
        int x, y;  // a screen pixel of plain background
        bool (*isButton)(Rgb);
    };
    const BackgroundCase cases[] = {
        {"title, between the buttons", IDB_TITLE, kTitleBlit, 120, 246, IsOlive},
        {"help page 1, right margin", IDB_HELP1, kHelpBlit, 224, 200, IsArrowRed},
        {"help page 2, beside the arrow", IDB_HELP2, kHelpBlit, 40, 262, IsArrowRed},
        {"help page 2, above OK", IDB_HELP2, kHelpBlit, 112, 205, IsNeutral},
        {"continue, between the answers", IDB_CONTINUE, kContinueBlit, 120, 195, IsGreen},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rgb shown = PixelShownAt(Picture(c.picture), c.blit, c.x, c.y);
        EXPECT_FALSE(c.isButton(shown))
            << "RGB(" << shown.r << ", " << shown.g << ", " << shown.b << ")";
    }
}

}  // namespace
