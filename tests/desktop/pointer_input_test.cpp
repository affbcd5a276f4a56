// The Windows edition's mouse, pens and fingers as the one stylus, and the picture's place in
// its window, without the system.
#include "platform/win32/pointer_input.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 294;

std::string Pixel(std::optional<ScreenPixel> pixel) {
    return pixel ? std::to_string(pixel->x) + "," + std::to_string(pixel->y) : "none";
}

}  // namespace

TEST(PointerInput, TheGamesPixelUnderAPointAtTheScaleAndOffset) {
    struct Case {
        const char* what;
        int clientWidth;
        int clientHeight;
        int x;
        int y;
        const char* pixel;
    };
    const Case cases[] = {
        {"windowed at 2: the first pixel", 480, 588, 0, 0, "0,0"},
        {"its second pixel starts two further", 480, 588, 2, 3, "1,1"},
        {"the last pixel", 480, 588, 479, 587, "239,293"},
        {"past the right edge", 480, 588, 480, 0, "none"},
        {"above the top", 480, 588, 5, -1, "none"},
        // 1920 x 1080: scale 3 by the height, the picture 720 x 882 at (600, 99).
        {"full screen: the left bar", 1920, 1080, 599, 500, "none"},
        {"the top bar", 1920, 1080, 700, 98, "none"},
        {"the picture's first pixel", 1920, 1080, 600, 99, "0,0"},
        {"still the first at the scale", 1920, 1080, 602, 101, "0,0"},
        {"the next", 1920, 1080, 603, 102, "1,1"},
        {"the last", 1920, 1080, 1319, 980, "239,293"},
        {"the right bar", 1920, 1080, 1320, 500, "none"},
        {"the bottom bar", 1920, 1080, 700, 981, "none"},
        {"a client smaller than the picture: scale 1, centred", 200, 294, 0, 0, "20,0"},
    };
    for (const Case& c : cases) {
        const PictureLayout layout = LayoutInClient(kWidth, kHeight, c.clientWidth, c.clientHeight);
        EXPECT_EQ(Pixel(PixelAt(layout, c.x, c.y)), c.pixel) << c.what;
    }
    const PictureLayout full = LayoutInClient(kWidth, kHeight, 1920, 1080);
    EXPECT_EQ(full.scale, 3);
    EXPECT_EQ(full.offsetX, 600);
    EXPECT_EQ(full.offsetY, 99);
}

TEST(PointerInput, TheFirstContactIsTheStylusAndItsReleaseAlwaysComes) {
    using Kind = PointerMessage::Kind;
    using Device = PointerMessage::Device;
    // Full screen, scale 3 at (600, 99): client (603, 102) is the game's (1, 1).
    const PictureLayout layout = LayoutInClient(kWidth, kHeight, 1920, 1080);
    struct Step {
        const char* what;
        PointerMessage message;  // kind, device, id, in contact, cancelled, x, y
        const char* told;        // "press X,Y", "release" or ""
    };
    const Step steps[] = {
        {"the mouse pressed", {Kind::Down, Device::Mouse, 0, true, false, 603, 102}, "press 1,1"},
        {"moved", {Kind::Update, Device::Mouse, 0, true, false, 900, 500}, ""},
        {"let go elsewhere", {Kind::Up, Device::Mouse, 0, true, false, 1900, 5}, "release"},
        {"pressed on a bar: no stylus", {Kind::Down, Device::Mouse, 0, true, false, 10, 10}, ""},
        {"nor its release", {Kind::Up, Device::Mouse, 0, true, false, 10, 10}, ""},

        {"a finger", {Kind::Down, Device::Touch, 7, true, false, 1319, 980}, "press 239,293"},
        {"a second finger while it is down",
         {Kind::Down, Device::Touch, 8, true, false, 700, 500},
         ""},
        {"the second lifted", {Kind::Up, Device::Touch, 8, false, false, 700, 500}, ""},
        {"the mouse beside it", {Kind::Down, Device::Mouse, 0, true, false, 700, 500}, ""},
        {"the mouse's capture lost", {Kind::CaptureLost, Device::Mouse, 0, true, false, 0, 0}, ""},
        {"the first lifted", {Kind::Up, Device::Touch, 7, false, false, 1319, 980}, "release"},
        {"a finger down on the bar", {Kind::Down, Device::Touch, 9, true, false, 5, 5}, ""},
        {"another on the picture is the stylus",
         {Kind::Down, Device::Touch, 10, true, false, 606, 105},
         "press 2,2"},
        {"the first lifted", {Kind::Up, Device::Touch, 9, false, false, 5, 5}, ""},
        {"the stylus finger leaves the window",
         {Kind::Leave, Device::Touch, 10, true, false, 0, 0},
         "release"},
        {"its up comes later", {Kind::Up, Device::Touch, 10, false, false, 0, 0}, ""},

        {"a pen hovering", {Kind::Update, Device::Pen, 3, false, false, 603, 102}, ""},
        {"it leaves, hovering", {Kind::Leave, Device::Pen, 3, false, false, 0, 0}, ""},
        {"the pen touches", {Kind::Down, Device::Pen, 3, true, false, 603, 102}, "press 1,1"},
        {"moves on the screen", {Kind::Update, Device::Pen, 3, true, false, 700, 300}, ""},
        {"lifted to hover, its up unseen",
         {Kind::Update, Device::Pen, 3, false, false, 700, 300},
         "release"},
        {"the up", {Kind::Up, Device::Pen, 3, false, false, 700, 300}, ""},

        {"the mouse pressed again",
         {Kind::Down, Device::Mouse, 0, true, false, 603, 102},
         "press 1,1"},
        {"a pen's capture lost is not the mouse's",
         {Kind::CaptureLost, Device::Pen, 3, true, false, 0, 0},
         ""},
        {"another window takes the mouse's capture",
         {Kind::CaptureLost, Device::Mouse, 0, true, false, 0, 0},
         "release"},
        {"its up comes later", {Kind::Up, Device::Mouse, 0, true, false, 603, 102}, ""},

        {"a pen", {Kind::Down, Device::Pen, 4, true, false, 603, 102}, "press 1,1"},
        {"its capture lost, told once its device is gone",
         {Kind::CaptureLost, Device::Touch, 4, true, false, 0, 0},
         "release"},
        {"a finger", {Kind::Down, Device::Touch, 11, true, false, 603, 102}, "press 1,1"},
        {"the system cancels it",
         {Kind::Update, Device::Touch, 11, true, true, 603, 102},
         "release"},
        {"a cancelled contact presses nothing",
         {Kind::Down, Device::Touch, 12, true, true, 603, 102},
         ""},
        {"a finger", {Kind::Down, Device::Touch, 13, true, false, 603, 102}, "press 1,1"},
        {"the window loses the focus",
         {Kind::FocusLost, Device::Mouse, 0, true, false, 0, 0},
         "release"},
        {"the finger lifted after", {Kind::Up, Device::Touch, 13, false, false, 603, 102}, ""},
    };
    PointerStylus stylus;
    for (const Step& step : steps) {
        const StylusChange change = stylus.Take(step.message, layout);
        std::string told;
        if (change.kind == StylusChange::Kind::Press) {
            told = "press " + Pixel(change.at);
        } else if (change.kind == StylusChange::Kind::Release) {
            told = "release";
        }
        EXPECT_EQ(told, step.told) << step.what;
        if (change.kind != StylusChange::Kind::None) {
            EXPECT_EQ(stylus.Down(), change.kind == StylusChange::Kind::Press) << step.what;
        }
    }
    EXPECT_FALSE(stylus.Down());
}
