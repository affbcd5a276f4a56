// The bomb on board fixtures, played through the window procedure: where it is laid, its fuse
// tick by tick, one bomb at a time, walking off it, and the blink frame it starts with.
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "app/window_proc.h"
#include "board/board_model.h"
#include "gfx/sprites.h"
#include "support/board_play.h"
#include "support/game_window.h"

namespace {

constexpr int kFuseMs = 125;

// Lays a bomb with the player at (x, y), then puts the player far away from the blast
// (without drawing it there).
void LayBombFrom(int x, int y) {
    const int parkedX = game.playerX;
    const int parkedY = game.playerY;
    game.playerX = x;
    game.playerY = y;
    TapBombButton();
    game.playerX = parkedX;
    game.playerY = parkedY;
}

class BombTest : public GameWindowTest {};

TEST_F(BombTest, TheBombLiesOnTheNearestTileAndNothingShowsYet) {
    struct Case {
        int x;
        int y;
        UINT key;  // 0: the pad's bomb button
        int bombX;
        int bombY;
    };
    const Case cases[] = {
        {28, 0, 0, 20, 0},
        {30, 0, VK_RETURN, 40, 0},  // a remainder of exactly 10 rounds up
        {38, 46, 0, 40, 40},
        {-2, 0, VK_RETURN, 0, 0},  // the right press's nudge at the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.x << ", " << c.y);
        SetUp();
        PlayOn(OpenBoard(), c.x, c.y);
        const std::vector<std::uint32_t> before = CaptureScreen();
        if (c.key != 0) {
            PressKey(c.key);
            ReleaseKey(c.key);
        } else {
            TapBombButton();
        }
        EXPECT_EQ(game.bombReady, 0);
        EXPECT_EQ(game.bombX, c.bombX);
        EXPECT_EQ(game.bombY, c.bombY);
        EXPECT_TRUE(Running(game.fuseTimerId));
        RunUntil(LogicalNow() + kFuseMs - 1);
        EXPECT_EQ(CaptureScreen(), before);
        EXPECT_TRUE(TileCellsAre(c.bombY / kTileSize, c.bombX / kTileSize, 0));
    }
}

TEST_F(BombTest, TheFuseBlinksTenTimesThenExplodesAndClears) {
    PlayOn(OpenBoard(), 100, 240);
    const std::uint64_t laid = LogicalNow();
    LayBombFrom(40, 40);
    const int arms[][2] = {{20, 40}, {60, 40}, {40, 60}, {40, 20}};
    const int armSprites[] = {IDB_BLAST_LEFT, IDB_BLAST_RIGHT, IDB_BLAST_DOWN, IDB_BLAST_UP};
    std::vector<std::uint32_t> lastTick = CaptureScreen();
    for (int tick = 1; tick <= 12; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        RunUntil(laid + tick * kFuseMs - 1);
        EXPECT_EQ(CaptureScreen(), lastTick) << "drawn between ticks";
        EXPECT_EQ(game.bombReady, 0);
        RunUntil(laid + tick * kFuseMs);
        lastTick = CaptureScreen();
        if (tick <= 10) {
            EXPECT_EQ(game.fuseCount, tick);
            const int frame = tick % 2 == 1 ? IDB_BOMB_LARGE : IDB_BOMB_SMALL;
            EXPECT_TRUE(ShowsSprite(lastTick, frame, 40, 40));
            EXPECT_TRUE(TileCellsAre(2, 2, kSolid));
        } else if (tick == 11) {
            EXPECT_EQ(game.fuseCount, 11);
            EXPECT_TRUE(ShowsSprite(lastTick, IDB_BLAST_CENTRE, 40, 40));
            for (int arm = 0; arm < 4; ++arm) {
                EXPECT_TRUE(ShowsSprite(lastTick, armSprites[arm], arms[arm][0], arms[arm][1]))
                    << "arm " << arm;
            }
            EXPECT_TRUE(TileCellsAre(2, 2, kSolid));
        } else {
            EXPECT_EQ(game.fuseCount, 0);
            EXPECT_EQ(game.bombReady, 1);
            EXPECT_FALSE(Running(game.fuseTimerId));
            EXPECT_TRUE(ShowsSprite(lastTick, IDB_FLOOR, 40, 40));
            for (const auto& arm : arms) {
                EXPECT_TRUE(ShowsSprite(lastTick, IDB_FLOOR, arm[0], arm[1]));
            }
            EXPECT_TRUE(TileCellsAre(2, 2, 0));
        }
    }
}

TEST_F(BombTest, OneBombAtATimeUntilTheClearing) {
    PlayOn(OpenBoard(), 160, 200);
    const std::uint64_t laid = LogicalNow();
    LayBombFrom(40, 40);
    for (int tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(testing::Message() << "after tick " << tick);
        RunUntil(laid + tick * kFuseMs + 1);
        TapBombButton();
        PressKey(VK_RETURN);
        ReleaseKey(VK_RETURN);
        EXPECT_EQ(game.bombX, 40);
        EXPECT_EQ(game.bombY, 40);
        EXPECT_EQ(game.fuseCount, tick);
    }
    RunUntil(laid + 12 * kFuseMs);
    ASSERT_EQ(game.bombReady, 1);
    TapBombButton();
    EXPECT_EQ(game.bombReady, 0);
    EXPECT_EQ(game.bombX, 160);
    EXPECT_EQ(game.bombY, 200);
    EXPECT_TRUE(Running(game.fuseTimerId));
}

// The player lays a bomb at (40, 0), walks off it once it is solid and turns back.
TEST_F(BombTest, ThePlayerLeavesALyingBombButCannotWalkBackOntoIt) {
    struct Case {
        UINT away;
        UINT back;
        int leftX;  // where the player is after walking away
        int leftY;
        int stopX;  // where the way back ends, at the bomb's edge
        int stopY;
    };
    const Case cases[] = {
        {VK_LEFT, VK_RIGHT, 12, 0, 20, 0},
        {VK_RIGHT, VK_LEFT, 68, 0, 60, 0},
        {VK_DOWN, VK_UP, 40, 28, 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SetUp();
        PlayOn(OpenBoard(), 40, 0);
        const std::uint64_t laid = LogicalNow();
        TapBombButton();
        RunUntil(laid + 130);
        ASSERT_TRUE(TileCellsAre(0, 2, kSolid));
        PressKey(c.away);
        RunUntil(laid + 430);
        ReleaseKey(c.away);
        EXPECT_EQ(game.playerX, c.leftX);
        EXPECT_EQ(game.playerY, c.leftY);
        PressKey(c.back);
        RunUntil(laid + 1300);
        ReleaseKey(c.back);
        EXPECT_EQ(game.playerX, c.stopX);
        EXPECT_EQ(game.playerY, c.stopY);
    }
}

// A full fuse draws ten frames, so the next bomb starts with the frame the last one did.
TEST_F(BombTest, TheBlinkFrameCarriesOverToTheNextBomb) {
    struct Case {
        int fuseBlink;
        int firstFrame;
    };
    const Case cases[] = {{0, IDB_BOMB_LARGE}, {1, IDB_BOMB_SMALL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuseBlink);
        SetUp();
        PlayOn(OpenBoard(), 160, 200);
        game.fuseBlink = c.fuseBlink;
        for (int bomb = 0; bomb < 2; ++bomb) {
            const std::uint64_t laid = LogicalNow();
            LayBombFrom(40, 40);
            RunUntil(laid + kFuseMs);
            EXPECT_TRUE(ShowsSprite(CaptureScreen(), c.firstFrame, 40, 40)) << "bomb " << bomb;
            RunUntil(laid + 12 * kFuseMs);
            EXPECT_EQ(game.fuseBlink, c.fuseBlink);
        }
    }
}

// A fuse tick that comes while the player dies or the game ends only holds the bomb back.
TEST_F(BombTest, AFuseTickDuringALifeLossDoesNothing) {
    for (int* flag : {&game.playerDying, &game.gameOver}) {
        SetUp();
        PlayOn(OpenBoard(), 160, 200);
        const std::uint64_t laid = LogicalNow();
        LayBombFrom(40, 40);
        RunUntil(laid + 2 * kFuseMs);
        const std::vector<std::uint32_t> before = CaptureScreen();
        *flag = 1;
        game.bombReady = 1;
        RunUntil(laid + 3 * kFuseMs);
        EXPECT_EQ(game.bombReady, 0);
        EXPECT_EQ(game.fuseCount, 2);
        EXPECT_EQ(CaptureScreen(), before);
    }
}

// A life lost while a bomb burns ends its fuse; the next bomb blinks its ten times again.
TEST_F(BombTest, AfterALifeLostWhileABombBurnsTheNextBombBurnsItsWholeFuse) {
    PlayOn(OpenBoard(), 160, 200);
    const std::uint64_t laid = LogicalNow();
    LayBombFrom(40, 40);
    RunUntil(laid + 5 * kFuseMs);
    game.enemyX[0] = game.playerX;
    game.enemyY[0] = game.playerY;
    MainWndProc(game.hwndMain, WM_TIMER, TIMER_CONTACT, 0);
    ASSERT_EQ(game.lives, 2);
    ASSERT_EQ(game.bombReady, 1);
    const std::uint64_t again = LogicalNow();
    TapBombButton();
    for (int tick = 1; tick <= 11; ++tick) {
        RunUntil(again + tick * kFuseMs);
        EXPECT_EQ(game.fuseCount, tick) << "tick " << tick;
    }
}

}  // namespace
