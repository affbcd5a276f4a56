// The tap regions of every screen, pressed at every pixel of their edges and at the pixels just
// outside them, against the bounds the screens are drawn for; and the table of them the game
// hands to the host.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "flow/screens.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "support/about_watcher.h"
#include "support/game_window.h"

namespace {

struct Region {
    std::int16_t screen;
    const char* name;
    int left, top, right, bottom;  // inclusive
    bool pad;
};

// Each screen's regions in the order a tap tries them.
constexpr Region kRegions[] = {
    {kScreenTitle, "Start", 7, 235, 59, 257, false},
    {kScreenTitle, "About", 12, 267, 57, 272, false},
    {kScreenTitle, "Help", 175, 264, 224, 277, false},
    {kScreenTitle, "Exit", 177, 236, 221, 244, false},
    {kScreenHelp1, "Forward", 208, 252, 222, 276, false},
    {kScreenHelp2, "Back", 9, 260, 23, 282, false},
    {kScreenHelp2, "OK", 85, 213, 139, 235, false},
    {kScreenPlaying, "Left", 0, 261, 25, 293, true},
    {kScreenPlaying, "Right", 76, 261, 100, 293, true},
    {kScreenPlaying, "Up", 26, 261, 50, 293, true},
    {kScreenPlaying, "Down", 51, 261, 75, 293, true},
    {kScreenPlaying, "Quit", 126, 261, 150, 293, true},
    {kScreenPlaying, "Bomb", 101, 261, 125, 293, true},
    {kScreenContinue, "YES", 62, 190, 102, 215, false},
    {kScreenContinue, "NO", 135, 171, 192, 213, false},
};

// The button a tap at (x, y) on that screen is meant to press; "" for none.
std::string MeantAt(std::int16_t screen, int x, int y) {
    for (const Region& r : kRegions) {
        if (r.screen == screen && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            return r.name;
        }
    }
    return "";
}

// What one tap at (x, y) on that screen did, on a fresh window: the names of the buttons whose
// actions ran, joined by '+' ("" for nothing, "?" for a change of screen no button makes).
std::string PressedAt(std::int16_t screen, int x, int y) {
    OpenMainWindow();
    AboutWatcher backend;
    game.screenState = screen;
    game.onTitle = screen == kScreenPlaying || screen == kScreenContinue ? 0 : 1;
    if (screen == kScreenPlaying) {
        // Nothing in the way on any side, so that every direction starts walking.
        for (auto& row : game.grid) {
            std::fill(std::begin(row), std::end(row), 0);
        }
        game.playerX = game.prevPlayerX = 100;
        game.playerY = game.prevPlayerY = 100;
    }
    HandleTap(x, y);

    std::vector<std::string> ran;
    if (!IsWindow(game.hwndMain)) {
        return "Exit";
    }
    if (backend.dialogWaits > 0) {
        ran.emplace_back("About");
    }
    if (TakeWaitingOfKind(WM_DESTROY) > 0) {
        ran.emplace_back("NO");
    }
    if (game.screenState != screen) {
        struct Change {
            std::int16_t from, to;
            const char* name;
        };
        constexpr Change kChanges[] = {
            {kScreenTitle, kScreenPlaying, "Start"}, {kScreenTitle, kScreenHelp1, "Help"},
            {kScreenHelp1, kScreenHelp2, "Forward"}, {kScreenHelp2, kScreenHelp1, "Back"},
            {kScreenHelp2, kScreenTitle, "OK"},      {kScreenPlaying, kScreenTitle, "Quit"},
            {kScreenContinue, kScreenTitle, "YES"},
        };
        const auto change = std::find_if(std::begin(kChanges), std::end(kChanges), [&](auto& c) {
            return c.from == screen && c.to == game.screenState;
        });
        ran.emplace_back(change != std::end(kChanges) ? change->name : "?");
    } else if (screen == kScreenPlaying) {
        const std::pair<unsigned, const char*> walks[] = {{TIMER_MOVE_LEFT, "Left"},
                                                          {TIMER_MOVE_RIGHT, "Right"},
                                                          {TIMER_MOVE_UP, "Up"},
                                                          {TIMER_MOVE_DOWN, "Down"}};
        for (const auto& [timer, name] : walks) {
            if (TimerRunning(game.hwndMain, timer)) {
                ran.emplace_back(name);
            }
        }
        if (game.bombReady == 0) {
            ran.emplace_back("Bomb");
        }
    }
    std::string joined;
    for (const std::string& name : ran) {
        joined += (joined.empty() ? "" : "+") + name;
    }
    return joined;
}

// Every pixel of each edge of the region, and each one's neighbour just outside that edge.
std::set<std::pair<int, int>> EdgesAndJustOutside(const Region& r) {
    std::set<std::pair<int, int>> points;
    for (int x = r.left; x <= r.right; ++x) {
        points.insert({{x, r.top}, {x, r.top - 1}, {x, r.bottom}, {x, r.bottom + 1}});
    }
    for (int y = r.top; y <= r.bottom; ++y) {
        points.insert({{r.left, y}, {r.left - 1, y}, {r.right, y}, {r.right + 1, y}});
    }
    return points;
}

// Inside, the region's own button acts; just outside, the neighbouring one there or nothing.
TEST(TapRegions, EveryEdgePixelPressesItsButtonAndTheOneOutsideDoesNot) {
    for (const Region& r : kRegions) {
        SCOPED_TRACE(r.name);
        std::ostringstream wrong;
        int wrongCount = 0;
        for (const auto& [x, y] : EdgesAndJustOutside(r)) {
            const std::string meant = MeantAt(r.screen, x, y);
            const std::string pressed = PressedAt(r.screen, x, y);
            if (pressed != meant && ++wrongCount <= 8) {
                wrong << " (" << x << ", " << y << ") pressed \"" << pressed << "\", meant \""
                      << meant << "\";";
            }
        }
        EXPECT_EQ(wrongCount, 0) << wrong.str();
    }
}

TEST(TapRegions, TheTableHandedToTheHostIsTheOneTapsAreLookedUpIn) {
    const TapRegionTable& table = GameTapRegions();
    ASSERT_EQ(table.count, static_cast<int>(std::size(kRegions)));
    for (int i = 0; i < table.count; ++i) {
        const TapRegionInfo& got = table.regions[i];
        const Region& want = kRegions[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.screen, want.screen);
        EXPECT_EQ(std::string(got.name), want.name);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
        EXPECT_EQ(got.pad, want.pad);
    }
    ASSERT_NE(table.screen, nullptr);
    for (std::int16_t screen : {kScreenTitle, kScreenPlaying, kScreenContinue}) {
        game.screenState = screen;
        EXPECT_EQ(*table.screen, screen);
    }
    game = GameState{};
}

}  // namespace
