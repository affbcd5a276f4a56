// The game's main window for tests of the game: a fresh platform and game record, the window
// created (which builds the first level) and its first paint done, with helpers for what is
// waiting in its queue and what the screen shows.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "app/game_state.h"
#include "platform/backend.h"
#include "platform/platform.h"

// Forgets the platform and the game record, seeds the random generator, then registers and
// creates the main window (which builds the first level from it) and dispatches its first
// paint.
void OpenMainWindow(std::uint64_t seed = 0);
// Sends every message that is ready now to its window.
void DispatchReady();
// Taps the middle of the current screen's tap region of that name (GameTapRegions).
void TapRegionNamed(const char* name);
// Takes every waiting message of this kind from the main window's queue; how many there were.
int TakeWaitingOfKind(UINT message);
// What the screen shows now, row by row from the top-left.
std::vector<std::uint32_t> CaptureScreen();
// The colour (0x00RRGGBB) at (x, y) of what the screen shows now.
std::uint32_t ScreenPixel(int x, int y);
// Whether a captured screen shows the whole 20 x 20 sprite `id` with its top-left at (x, y).
bool ShowsSprite(const std::vector<std::uint32_t>& screen, int id, int x, int y);
// Copies the 20 x 20 top-left of sprite `id` into a captured screen at (x, y), clipped to the
// screen: what a BlitSprite there would leave.
void DrawSpriteOver(std::vector<std::uint32_t>& screen, int id, int x, int y);

// A test with the main window open before each case; SetUp() opens a fresh one again.
class GameWindowTest : public ::testing::Test {
 protected:
    void SetUp() override { OpenMainWindow(); }

    // Whether this timer of the main window is running.
    bool Running(unsigned id) { return TimerRunning(game.hwndMain, id); }
};
