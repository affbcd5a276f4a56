/*
 * Finds which button or prompt answer lies under a tap. One table holds the rectangles of every
 * screen, and a row's position in it is the TapRegion value, so table and enumeration must change
 * together. The same table is handed out whole by GameTapRegions.
 */
#include "flow/tap_regions.h"

#include <iterator>

#include "app/game_state.h"

namespace {

// In the order of TapRegion. Bounds are inclusive; the odd shapes are the game's own.
constexpr TapRegionInfo kTapRegions[] = {
    {kScreenTitle, 7, 235, 59, 257, "Start", false},
    {kScreenTitle, 12, 267, 57, 272, "About", false},  // a band 6 pixels high
    {kScreenTitle, 175, 264, 224, 277, "Help", false},
    {kScreenTitle, 177, 236, 221, 244, "Exit", false},
    {kScreenHelp1, 208, 252, 222, 276, "Forward", false},
    {kScreenHelp2, 9, 260, 23, 282, "Back", false},
    {kScreenHelp2, 85, 213, 139, 235, "OK", false},
    // The left button's band takes in the gap column x 25 beside its picture.
    {kScreenPlaying, 0, 261, 25, 293, "Left", true},
    {kScreenPlaying, 76, 261, 100, 293, "Right", true},
    {kScreenPlaying, 26, 261, 50, 293, "Up", true},
    {kScreenPlaying, 51, 261, 75, 293, "Down", true},
    {kScreenPlaying, 126, 261, 150, 293, "Quit", true},
    {kScreenPlaying, 101, 261, 125, 293, "Bomb", true},
    {kScreenContinue, 62, 190, 102, 215, "YES", false},
    {kScreenContinue, 135, 171, 192, 213, "NO", false},
};
constexpr int kTapRegionCount = static_cast<int>(std::size(kTapRegions));
// None comes last in the enumeration, so its value, 15, is the number of regions. This catches a
// missing or extra row, but not two rows in the wrong order.
static_assert(kTapRegionCount == static_cast<int>(TapRegion::None),
              "a row of the table for every region");

}  // namespace

TapRegion FindTapRegion(int screen, int x, int y) {
    for (int i = 0; i < kTapRegionCount; ++i) {
        const TapRegionInfo& region = kTapRegions[i];
        if (region.screen == screen && x >= region.left && x <= region.right && y >= region.top &&
            y <= region.bottom) {
            // The row number is the answer: (210, 270) gives row 2, Help, on the title, but row 4,
            // Forward, on the first help page.
            return static_cast<TapRegion>(i);
        }
    }
    return TapRegion::None;
}

const TapRegionTable& GameTapRegions() {
    // Built at the first call and kept. It holds the address of screenState, not a copy, so a
    // reader can follow the current screen.
    static const TapRegionTable table{kTapRegions, kTapRegionCount, &game.screenState};
    return table;
}
