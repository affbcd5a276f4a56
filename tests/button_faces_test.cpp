// Every button of the menu pictures is drawn where a tap answers it: on the screen the game
// shows, each tap region lies mostly on its button's face, and no face reaches more than two
// pixels beyond the regions. A face is recognised by its colour: pressable faces are painted
// in one of the face colours, which these pictures use for nothing else (docs/resources.md).
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "flow/level_complete.h"
#include "platform/inspect.h"
#include "support/game_window.h"

namespace {

using Screen = std::vector<std::uint32_t>;

constexpr std::uint32_t kFaceColours[] = {
    0xD8D8A0,  // the title's pale olive buttons
    0xD81850,  // the help pages' crimson arrows
    0x242424,  // help page 2's black OK
    0x11652A,  // the continue prompt's green plates
};
constexpr int kMargin = 2;  // how far a face may reach beyond its region

bool IsFace(std::uint32_t rgb) {
    return std::find(std::begin(kFaceColours), std::end(kFaceColours), rgb) !=
           std::end(kFaceColours);
}

std::vector<TapRegionInfo> RegionsOf(std::int16_t screen) {
    const TapRegionTable& table = GameTapRegions();
    std::vector<TapRegionInfo> regions;
    std::copy_if(table.regions, table.regions + table.count, std::back_inserter(regions),
                 [&](const TapRegionInfo& r) { return r.screen == screen && !r.pad; });
    return regions;
}

bool Holds(const TapRegionInfo& r, int x, int y, int margin) {
    return x >= r.left - margin && x <= r.right + margin && y >= r.top - margin &&
           y <= r.bottom + margin;
}

// What is wrong with the buttons of this screen; empty when each face covers its region.
std::vector<std::string> FaceFaults(const Screen& screen,
                                    const std::vector<TapRegionInfo>& regions) {
    std::vector<std::string> faults;
    int stray = 0;
    std::ostringstream first;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (!IsFace(screen[y * kClientWidth + x]) ||
                std::any_of(regions.begin(), regions.end(),
                            [&](const TapRegionInfo& r) { return Holds(r, x, y, kMargin); })) {
                continue;
            }
            if (stray++ == 0) {
                first << " (" << x << ", " << y << ")";
            }
        }
    }
    if (stray > 0) {
        faults.push_back(std::to_string(stray) + " face pixels beyond every region, the first at" +
                         first.str());
    }
    for (const TapRegionInfo& r : regions) {
        int face = 0;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                face += IsFace(screen[y * kClientWidth + x]) ? 1 : 0;
            }
        }
        const int area = (r.right - r.left + 1) * (r.bottom - r.top + 1);
        if (2 * face <= area) {
            std::ostringstream fault;
            fault << r.name << ": only " << face << " of its " << area << " pixels show a face";
            faults.push_back(fault.str());
        }
    }
    return faults;
}

// The screen as the game shows it, reached as a player reaches it.
Screen Shown(std::int16_t screen) {
    OpenMainWindow();
    if (screen == kScreenHelp1 || screen == kScreenHelp2) {
        TapRegionNamed("Help");
    }
    if (screen == kScreenHelp2) {
        TapRegionNamed("Forward");
    }
    if (screen == kScreenContinue) {
        game.onTitle = 0;
        CompleteLevel();
    }
    EXPECT_EQ(game.screenState, screen);
    return CaptureScreen();
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) {
        all += "\n  " + f;
    }
    return all;
}

constexpr std::int16_t kMenuScreens[] = {kScreenTitle, kScreenHelp1, kScreenHelp2, kScreenContinue};

TEST(ButtonFaces, EveryRegionLiesOnItsButtonAndNoButtonReachesBeyond) {
    for (std::int16_t screen : kMenuScreens) {
        SCOPED_TRACE(testing::Message() << "screen " << screen);
        const std::vector<TapRegionInfo> regions = RegionsOf(screen);
        ASSERT_FALSE(regions.empty());
        const std::vector<std::string> faults = FaceFaults(Shown(screen), regions);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

// The check above would pass pictures with no faces at all if it could not fail: here it
// catches a face drawn larger than its region (as About once was, rows 263 to 280 over a band
// of 267 to 272) and one drawn off it (as YES once was, answering only below its middle).
TEST(ButtonFaces, AFaceTooLargeOrOffItsRegionIsFound) {
    Screen title = Shown(kScreenTitle);
    for (int y = 263; y <= 280; ++y) {
        for (int x = 12; x <= 57; ++x) {
            title[y * kClientWidth + x] = kFaceColours[0];
        }
    }
    const std::vector<std::string> large = FaceFaults(title, RegionsOf(kScreenTitle));
    ASSERT_FALSE(large.empty());
    EXPECT_NE(large.front().find("beyond every region"), std::string::npos) << Joined(large);

    Screen prompt = Shown(kScreenContinue);
    const Screen shown = prompt;
    for (int y = 0; y + 16 < kClientHeight; ++y) {
        for (int x = 55; x <= 110; ++x) {
            prompt[y * kClientWidth + x] = shown[(y + 16) * kClientWidth + x];
        }
    }
    const std::vector<std::string> off = FaceFaults(prompt, RegionsOf(kScreenContinue));
    EXPECT_TRUE(std::any_of(off.begin(), off.end(), [](const std::string& f) {
        return f.rfind("YES: only", 0) == 0;
    })) << Joined(off);
}

}  // namespace
