// The window procedure: the message table, the key gate and key table, the timer routing and
// the paint sequence's choice of screen and the order of its renderers.
#include "app/window_proc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "app/win_main.h"
#include "board/board_model.h"
#include "board/level.h"
#include "gfx/sprites.h"
#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/toolkit/state_dump.h"
#include "support/game_window.h"

namespace {

using Tap = std::pair<int, int>;

std::vector<Tap> recordedTaps;

void RecordTap(int x, int y) {
    recordedTaps.emplace_back(x, y);
}

class WindowProcTest : public GameWindowTest {
 protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        recordedTaps.clear();
        savedTapHandler = gTapHandler;
        gTapHandler = RecordTap;
    }
    void TearDown() override { gTapHandler = savedTapHandler; }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return MainWndProc(game.hwndMain, message, wParam, lParam);
    }

    void (*savedTapHandler)(int, int) = nullptr;
};

TEST_F(WindowProcTest, EachGameKeyTapsItsPadButtonAndClosesTheGate) {
    struct Case {
        UINT key;
        std::vector<Tap> taps;
    };
    const Case cases[] = {
        {VK_LEFT, {{0, 261}}},   {VK_UP, {{26, 261}}},      {VK_DOWN, {{51, 261}}},
        {VK_RIGHT, {{76, 262}}}, {VK_RETURN, {{101, 261}}}, {'A', {}},
        {VK_LEFT + 0x100, {}},  // only the exact key value counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        recordedTaps.clear();
        game.keyGate = 1;
        EXPECT_EQ(Send(WM_KEYDOWN, c.key), 0);
        EXPECT_EQ(recordedTaps, c.taps);
        EXPECT_EQ(game.keyGate, 0);
    }
}

TEST_F(WindowProcTest, AHeldKeyTapsOnceUntilItIsReleased) {
    for (int repeat = 0; repeat < 3; ++repeat) {
        Send(WM_KEYDOWN, VK_RIGHT);
    }
    EXPECT_EQ(recordedTaps, (std::vector<Tap>{{76, 262}}));
    Send(WM_KEYUP, VK_RIGHT);
    EXPECT_EQ(game.keyGate, 1);
    Send(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(recordedTaps, (std::vector<Tap>{{76, 262}, {76, 262}}));
}

TEST_F(WindowProcTest, AnyOtherKeyHeldDownBlocksTheGameKeysUntilItsRelease) {
    Send(WM_KEYDOWN, 'Q');
    Send(WM_KEYDOWN, VK_LEFT);
    Send(WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(recordedTaps.empty());
    Send(WM_KEYUP, 'Q');
    Send(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(recordedTaps, (std::vector<Tap>{{0, 261}}));
}

TEST_F(WindowProcTest, AKeyReleaseStopsOnlyThatKeysWalkTimer) {
    struct Case {
        UINT key;
        unsigned stopped;  // 0: none
    };
    const Case cases[] = {
        {VK_UP, TIMER_MOVE_UP},
        {VK_DOWN, TIMER_MOVE_DOWN},
        {VK_RIGHT, TIMER_MOVE_RIGHT},
        {VK_LEFT, TIMER_MOVE_LEFT},
        {VK_RETURN, 0},
        {'A', 0},
    };
    const unsigned watched[] = {TIMER_MOVE_UP,   TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT,
                                TIMER_MOVE_LEFT, TIMER_CONTACT,   TIMER_KILL_MARKERS};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (unsigned id : watched) {
            SetTimer(game.hwndMain, id, 20, nullptr);
        }
        game.keyGate = 0;
        EXPECT_EQ(Send(WM_KEYUP, c.key), 0);
        EXPECT_EQ(game.keyGate, 1);
        for (unsigned id : watched) {
            EXPECT_EQ(Running(id), id != c.stopped) << "timer " << id;
        }
    }
}

TEST_F(WindowProcTest, AStylusPressTapsOnlyWithTheLeftButtonFlagAlone) {
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        std::vector<Tap> taps;
    };
    const Case cases[] = {
        {MK_LBUTTON, MAKELPARAM(200, 270), {{200, 270}}},
        {MK_LBUTTON, MAKELPARAM(0, 0), {{0, 0}}},
        {MK_LBUTTON, MAKELPARAM(40000, 65535), {{40000, 65535}}},  // both halves unsigned
        {0, MAKELPARAM(200, 270), {}},
        {MK_LBUTTON | 0x8, MAKELPARAM(200, 270), {}},  // with a modifier bit
        {0x2, MAKELPARAM(200, 270), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        recordedTaps.clear();
        EXPECT_EQ(Send(WM_LBUTTONDOWN, c.wParam, c.lParam), 0);
        EXPECT_EQ(recordedTaps, c.taps);
    }
}

TEST_F(WindowProcTest, TheStylusLiftStopsTheFourWalkTimersOnly) {
    const unsigned walk[] = {TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT, TIMER_MOVE_LEFT};
    const unsigned others[] = {TIMER_CONTACT, TIMER_KILL_MARKERS, game.enemyTimerId,
                               game.turnTimerId, game.fuseTimerId};
    for (unsigned id : walk) {
        SetTimer(game.hwndMain, id, 20, nullptr);
    }
    for (unsigned id : others) {
        SetTimer(game.hwndMain, id, 20, nullptr);
    }
    Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    for (unsigned id : walk) {
        EXPECT_FALSE(Running(id)) << "timer " << id;
    }
    for (unsigned id : others) {
        EXPECT_TRUE(Running(id)) << "timer " << id;
    }
}

TEST_F(WindowProcTest, OnlyATickOfTheCurrentEnemyTimerIdPostsAnEnemyStep) {
    // Three life losses on: the ids of the first round are stale.
    for (int loss = 0; loss < 3; ++loss) {
        AdvanceTimerIds();
    }
    struct Case {
        WPARAM id;
        int steps;
    };
    const Case cases[] = {
        {1003, 1},
        {1000, 0},
        {1002, 0},
        {303, 0},
        {2003, 0},
        {TIMER_MOVE_UP, 0},
        {TIMER_MOVE_LEFT, 0},
        {TIMER_CONTACT, 0},
        {TIMER_KILL_MARKERS, 0},
        {5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Send(WM_TIMER, c.id), 0);
        EXPECT_EQ(TakeWaitingOfKind(WM_ENEMY_STEP), c.steps);
    }
}

TEST_F(WindowProcTest, EveryTimerTickRefreshesTheClientRectangle) {
    for (WPARAM id : {WPARAM{4242}, WPARAM{game.enemyTimerId}, WPARAM{TIMER_MOVE_UP}}) {
        game.clientRect = RECT{1, 2, 3, 4};
        Send(WM_TIMER, id);
        EXPECT_EQ(game.clientRect.left, 0);
        EXPECT_EQ(game.clientRect.top, 0);
        EXPECT_EQ(game.clientRect.right, kClientWidth);
        EXPECT_EQ(game.clientRect.bottom, kClientHeight);
    }
}

TEST_F(WindowProcTest, MessageResultsFollowTheTable) {
    // The background is never erased: the paint covers it (the default procedure says 0).
    EXPECT_EQ(Send(WM_ERASEBKGND, 0), 1);
    // An enemy step moves the enemy whose turn it is and hands the turn on.
    game.enemyPhase = 1;
    EXPECT_EQ(Send(WM_ENEMY_STEP, 0), 0);
    EXPECT_EQ(game.enemyPhase, 2);
    // A command and a stylus dragged across the pad change nothing and post nothing.
    const std::string before = StateDumpJson(GameFields());
    EXPECT_EQ(Send(WM_COMMAND, IDOK), 0);
    EXPECT_EQ(Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 270)), 0);
    EXPECT_EQ(StateDumpJson(GameFields()), before);
    EXPECT_TRUE(recordedTaps.empty());
    MSG waiting;
    EXPECT_FALSE(PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowProcTest, CloseGoesThroughTheDefaultProcedureAndEndsTheLoop) {
    Send(WM_CLOSE, 0);
    EXPECT_FALSE(IsWindow(game.hwndMain));
    MSG message;
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
}

TEST_F(WindowProcTest, CreationBuildsTheLevelThatLevelGenerationGives) {
    OpenMainWindow(11);
    const GameState created = game;
    game = GameState{};
    SeedRandom(11);
    GenerateLevel();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(created.placements, game.placements));
    EXPECT_TRUE(same(created.pillarMap, game.pillarMap));
    EXPECT_TRUE(same(created.grid, game.grid));
    EXPECT_TRUE(same(created.enemyX, game.enemyX));
    EXPECT_TRUE(same(created.enemyY, game.enemyY));
    // More than the pillars: the door's brick stands on the board, solid in the grid.
    ASSERT_GE(created.placements[kDoorEntry], 1);
    const PixelPos door = TilePixel(created.placements[kDoorEntry]);
    const GridCell cell = GridCellOf(door.x, door.y);
    EXPECT_EQ(created.grid[cell.cy][cell.cx], kSolid);
}

TEST_F(WindowProcTest, ThePaintDrawsTheTitleOrTheGameScreenByOnTitle) {
    // The game screen: floor green with the gap line at y 260, the panel outlined below.
    game.onTitle = 0;
    game.titleDrawn = 0;
    InvalidateRect(game.hwndMain, nullptr, FALSE);
    DispatchReady();
    EXPECT_EQ(game.titleDrawn, 0);
    EXPECT_EQ(ScreenPixel(100, 260), 0x66FF66u);
    EXPECT_EQ(ScreenPixel(239, 280), 0x972DFFu);
    EXPECT_EQ(ScreenPixel(230, 280), 0x80FFFFu);

    // The title: picture row 10 + y * 320 / 304 on screen row y, unscaled across.
    game.onTitle = 1;
    InvalidateRect(game.hwndMain, nullptr, FALSE);
    DispatchReady();
    EXPECT_EQ(game.titleDrawn, 1);
    const BitmapResource* title = FindBitmapResource(IDB_TITLE);
    ASSERT_NE(title, nullptr) << "no title picture compiled in";
    for (auto [x, y] : {Tap{100, 260}, Tap{230, 280}, Tap{5, 0}, Tap{239, 293}}) {
        const int row = 10 + y * 320 / 304;
        EXPECT_EQ(ScreenPixel(x, y), title->pixels[row * title->width + x]) << x << ", " << y;
    }
}

// Each sprite stands where the next renderer draws over it: the player on a pillar, enemies
// on a pillar, on a brick, on the pad and under the time number.
TEST_F(WindowProcTest, TheRepaintLayersPlayerPillarsPadEnemiesPanelAndBricksInThatOrder) {
    game.level = 3;  // all five enemy slots
    std::fill(std::begin(game.placements), std::end(game.placements), 0);
    game.placements[0] = 5;  // a brick on tile (0, 4), at (80, 0)
    struct Placed {
        int x, y;
    };
    constexpr Placed kEnemies[kEnemySlots] = {{60, 20}, {80, 0}, {0, 262}, {190, 262}, {40, 0}};
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        game.placements[31 + slot] = 1;
        game.enemyX[slot] = kEnemies[slot].x;
        game.enemyY[slot] = kEnemies[slot].y;
    }
    game.playerX = game.prevPlayerX = 20;
    game.playerY = game.prevPlayerY = 20;
    game.onTitle = 0;
    InvalidateRect(game.hwndMain, nullptr, FALSE);
    DispatchReady();

    const std::vector<std::uint32_t> screen = CaptureScreen();
    EXPECT_TRUE(ShowsSprite(screen, IDB_PILLAR, 20, 20)) << "the pillars cover the player";
    EXPECT_TRUE(ShowsSprite(screen, IDB_ENEMY, 60, 20)) << "an enemy covers a pillar";
    EXPECT_TRUE(ShowsSprite(screen, IDB_BRICK, 80, 0)) << "the bricks cover an enemy";
    EXPECT_TRUE(ShowsSprite(screen, IDB_ENEMY, 0, 262)) << "an enemy covers the pad";
    EXPECT_TRUE(ShowsSprite(screen, IDB_ENEMY, 40, 0)) << "an enemy on the floor";
    if (SystemFont() != nullptr) {
        // The time's opaque cell starts at (190, 262), over the enemy there.
        EXPECT_EQ(screen[262 * kClientWidth + 190], 0x33FFFFu) << "the panel covers an enemy";
    }
}

TEST(WinMainTest, StartsOnTheTitleAndReturnsZeroWhenTheLoopEnds) {
    ResetPlatform();
    game = GameState{};
    // With nothing to come, the message loop ends after the first paint.
    EXPECT_EQ(WinMain(HINSTANCE(1), nullptr, nullptr, 0), 0);
    EXPECT_TRUE(IsWindow(game.hwndMain));
    EXPECT_EQ(game.hInst, HINSTANCE(1));
    EXPECT_EQ(game.titleDrawn, 1);
    EXPECT_EQ(game.screenState, kScreenTitle);
}

// Remembers which window was brought to the front.
struct RaiseRecorder : Backend {
    void WaitForInput(bool, std::uint64_t) override {}
    void SleepFor(std::uint32_t) override {}
    void RaiseWindow(HWND window) override { raised = window; }
    HWND raised;
};

TEST(WinMainTest, ASecondStartRaisesTheRunningWindowAndCreatesNone) {
    RaiseRecorder recorder;
    InstallBackend(&recorder);
    OpenMainWindow();
    const HWND first = game.hwndMain;
    game.hwndMain = nullptr;
    EXPECT_EQ(WinMain(HINSTANCE(1), nullptr, nullptr, 0), 0);
    EXPECT_EQ(game.hwndMain, first);
    EXPECT_EQ(recorder.raised, first);
    // No second window: destroying the first leaves none.
    DestroyWindow(first);
    EXPECT_FALSE(MainWindow());
    InstallBackend(nullptr);
}

}  // namespace
