// What a blast destroys: the player's two zones and the enemies' four bands around the bomb,
// a caught player's life loss with the rotated timer ids, the 100 markers and the one tick
// that erases them.
#include "bombs/blast.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "app/window_proc.h"
#include "board/board_model.h"
#include "flow/screens.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "support/game_window.h"

namespace {

using Screen = std::vector<std::uint32_t>;

const std::vector<std::string> kOpenBoard = {
    "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
    ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
    "...........", ".#.#.#.#.#.", "..........D",
};

// The bomb on tile (5, 4), between two pillars: its left and right arms are blocked, which
// the zones do not look at.
constexpr int kBombX = 80;
constexpr int kBombY = 100;
constexpr int kFar = 10000;  // an offset that puts the player far from the bomb

struct Offset {
    int dx;
    int dy;
};

class BlastTest : public GameWindowTest {
 protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        LoadBoardFixture(kOpenBoard);  // every enemy slot absent
        game.onTitle = 0;
        game.screenState = kScreenPlaying;
        game.bombX = kBombX;
        game.bombY = kBombY;
        game.playerX = 200;
        game.playerY = 240;
    }

    void PlaceEnemy(int slot, int x, int y) {
        game.enemyX[slot] = x;
        game.enemyY[slot] = y;
        game.placements[kEnemyEntry + slot] = TileNumberAtPixel(x, y);
    }

    void MarkerTick() { MainWndProc(game.hwndMain, WM_TIMER, TIMER_KILL_MARKERS, 0); }
};

TEST_F(BlastTest, TheZonesCatchThePlayerAndTheEnemiesAtTheirEdges) {
    struct Case {
        const char* what;
        Offset player;  // from the bomb
        Offset enemy;
        bool playerCaught;
        bool enemyCaught;
    };
    constexpr Offset kNone = {kFar, kFar};
    const Case cases[] = {
        {"player 34 right", {34, 0}, kNone, true, false},
        {"player 35 right", {35, 0}, kNone, false, false},
        {"player 34 left", {-34, 0}, kNone, true, false},
        {"player 35 left", {-35, 0}, kNone, false, false},
        {"player 34 up", {0, -34}, kNone, true, false},
        {"player 35 up", {0, -35}, kNone, false, false},
        {"player 34 down", {0, 34}, kNone, true, false},
        {"player 35 down", {0, 35}, kNone, false, false},
        {"player 34 right, 14 down", {34, 14}, kNone, true, false},
        {"player 34 right, 15 down", {34, 15}, kNone, false, false},
        {"player 14 right, 30 up", {14, -30}, kNone, true, false},
        {"player 15 right, 30 up", {15, -30}, kNone, false, false},
        {"player 14 left, 30 down", {-14, 30}, kNone, true, false},
        {"player 15 left, 30 down", {-15, 30}, kNone, false, false},
        {"player on the bomb", {0, 0}, kNone, true, false},
        {"player on a diagonal tile", {20, 20}, kNone, false, false},
        {"enemy on the right arm", kNone, {20, 0}, false, true},
        {"enemy 38 right", kNone, {38, 0}, false, true},
        {"enemy 40 right", kNone, {40, 0}, false, false},
        {"enemy on the left arm", kNone, {-20, 0}, false, true},
        {"enemy 38 left", kNone, {-38, 0}, false, true},
        {"enemy 40 left", kNone, {-40, 0}, false, false},
        {"enemy on the lower arm", kNone, {0, 20}, false, true},
        {"enemy 38 down", kNone, {0, 38}, false, true},
        {"enemy 40 down", kNone, {0, 40}, false, false},
        {"enemy on the upper arm", kNone, {0, -20}, false, true},
        {"enemy 38 up", kNone, {0, -38}, false, true},
        {"enemy 40 up", kNone, {0, -40}, false, false},
        {"enemy below, 14 right", kNone, {14, 20}, false, true},
        {"enemy below, 16 right", kNone, {16, 20}, false, false},
        {"enemy above, 14 left", kNone, {-14, -20}, false, true},
        {"enemy above, 16 left", kNone, {-16, -20}, false, false},
        // Beside the bomb, the band asks for the top edge or the line below the bottom edge
        // within the bomb's rows 0..15.
        {"enemy right, 6 up: its bottom in the band", kNone, {20, -6}, false, true},
        {"enemy right, 4 up: the band between its edges", kNone, {20, -4}, false, false},
        {"enemy left, 6 up", kNone, {-20, -6}, false, true},
        {"enemy left, 4 up", kNone, {-20, -4}, false, false},
        {"enemy right, 14 down: its top in the band", kNone, {20, 14}, false, true},
        {"enemy right, 16 down", kNone, {20, 16}, false, false},
        {"enemy diagonally above right", kNone, {20, -20}, false, true},
        {"enemy diagonally above left", kNone, {-20, -20}, false, true},
        {"enemy diagonally below right", kNone, {20, 20}, false, false},
        {"enemy diagonally below left", kNone, {-20, 20}, false, false},
        {"enemy on the bomb's tile", kNone, {10, 0}, false, false},
        {"enemy on the bomb", kNone, {0, 0}, false, false},
        {"player and enemy together: the life only", {0, 0}, {20, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.player.dx != kFar) {
            game.playerX = kBombX + c.player.dx;
            game.playerY = kBombY + c.player.dy;
        }
        const int ex = kBombX + c.enemy.dx;
        const int ey = kBombY + c.enemy.dy;
        if (c.enemy.dx != kFar) {
            PlaceEnemy(0, ex, ey);
        }
        const int aliveMarker = game.placements[kEnemyEntry];

        ApplyBlast();

        EXPECT_EQ(game.lives, c.playerCaught ? 2 : 3);
        EXPECT_EQ(game.killMarkerX[0], c.enemyCaught ? ex : 700);
        EXPECT_EQ(Running(TIMER_KILL_MARKERS), c.enemyCaught);
        if (c.playerCaught) {
            continue;  // a new round has placed the enemies anew
        }
        EXPECT_EQ(game.score, c.enemyCaught ? 100 : 0);
        EXPECT_EQ(game.enemyX[0], c.enemyCaught ? 1000 : c.enemy.dx == kFar ? 1000 : ex);
        EXPECT_EQ(game.enemyY[0], c.enemy.dx == kFar ? 0 : ey) << "the marker's place is kept";
        EXPECT_EQ(game.placements[kEnemyEntry], c.enemyCaught ? 0 : aliveMarker);
        if (c.enemyCaught) {
            EXPECT_TRUE(ShowsSprite(CaptureScreen(), IDB_SCORE100, ex, ey));
        }
    }
}

// The slots in play follow the level; a slot past them is not tested at all.
TEST_F(BlastTest, OnlyTheLevelsSlotsAreDestroyed) {
    const Offset caught[kEnemySlots] = {{20, 0}, {-20, 0}, {0, 20}, {0, -20}, {20, -20}};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        SetUp();
        game.level = level;
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            PlaceEnemy(slot, kBombX + caught[slot].dx, kBombY + caught[slot].dy);
        }
        ApplyBlast();
        const int inPlay = level + 2;
        EXPECT_EQ(game.score, 100 * inPlay);
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            EXPECT_EQ(game.enemyX[slot] == 1000, slot < inPlay) << "slot " << slot;
        }
    }
}

// A caught player: the timers of play stop under their ids, the ids advance with their wraps
// and again by the life loss, and the new round runs under the new ids; or the game is over.
TEST_F(BlastTest, ACaughtPlayerLosesALifeUnderRotatedTimerIds) {
    struct Case {
        std::uint16_t fuse, enemy, turn;  // before
        std::uint16_t fuseAfter, enemyAfter, turnAfter;
        std::int16_t lives;
    };
    const Case cases[] = {
        {300, 1000, 2000, 302, 1002, 2002, 3},
        {399, 1099, 2099, 401, 1101, 2101, 3},
        {400, 1100, 2100, 301, 1001, 2001, 3},
        {400, 1100, 2100, 301, 1001, 2001, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fuse) + " with " + std::to_string(c.lives) + " lives");
        SetUp();
        game.lives = c.lives;
        game.fuseTimerId = c.fuse;
        game.enemyTimerId = c.enemy;
        game.turnTimerId = c.turn;
        SetGameTimers(1);
        SetTimer(game.hwndMain, game.fuseTimerId, 125, nullptr);
        game.playerX = kBombX;
        game.playerY = kBombY;
        PlaceEnemy(0, kBombX, kBombY + 20);

        ApplyBlast();

        EXPECT_EQ(game.fuseTimerId, c.fuseAfter);
        EXPECT_EQ(game.enemyTimerId, c.enemyAfter);
        EXPECT_EQ(game.turnTimerId, c.turnAfter);
        for (unsigned id : {unsigned{c.fuse}, unsigned{c.enemy}, unsigned{c.turn}}) {
            EXPECT_FALSE(Running(id)) << "timer " << id;
        }
        EXPECT_FALSE(Running(c.fuseAfter));
        EXPECT_FALSE(Running(TIMER_KILL_MARKERS));
        EXPECT_EQ(game.killMarkerX[0], 700);
        if (c.lives > 1) {
            EXPECT_EQ(game.lives, c.lives - 1);
            EXPECT_EQ(game.screenState, kScreenPlaying);
            EXPECT_TRUE(Running(c.enemyAfter));
            EXPECT_TRUE(Running(c.turnAfter));
            EXPECT_TRUE(Running(TIMER_CONTACT));
        } else {
            EXPECT_EQ(game.lives, 3);
            EXPECT_EQ(game.screenState, kScreenTitle);
            EXPECT_FALSE(Running(c.enemyAfter));
            EXPECT_FALSE(Running(TIMER_CONTACT));
        }
    }
}

// Two enemies: 200 points, two markers; the one tick paints floor on both, stops its timer
// and has the whole window repainted (a stale picture elsewhere goes too). A later blast in
// the same place finds no one.
TEST_F(BlastTest, TwoEnemiesScoreTwoHundredAndOneTickErasesBothMarkers) {
    PlaceEnemy(0, kBombX, kBombY - 20);
    PlaceEnemy(1, kBombX, kBombY + 20);
    ApplyBlast();
    EXPECT_EQ(game.score, 200);
    Screen screen = CaptureScreen();
    EXPECT_TRUE(ShowsSprite(screen, IDB_SCORE100, kBombX, kBombY - 20));
    EXPECT_TRUE(ShowsSprite(screen, IDB_SCORE100, kBombX, kBombY + 20));
    EXPECT_TRUE(Running(TIMER_KILL_MARKERS));

    ApplyBlast();
    EXPECT_EQ(game.score, 200);

    DispatchReady();
    BlitSprite(IDB_ENEMY, 160, 160, 20, 20);  // a stale picture
    MarkerTick();
    EXPECT_FALSE(Running(TIMER_KILL_MARKERS));
    screen = CaptureScreen();
    EXPECT_TRUE(ShowsSprite(screen, IDB_FLOOR, kBombX, kBombY - 20));
    EXPECT_TRUE(ShowsSprite(screen, IDB_FLOOR, kBombX, kBombY + 20));
    EXPECT_TRUE(ShowsSprite(screen, IDB_ENEMY, 160, 160));
    DispatchReady();
    screen = CaptureScreen();
    EXPECT_FALSE(ShowsSprite(screen, IDB_ENEMY, 160, 160)) << "no full repaint";
    EXPECT_TRUE(ShowsSprite(screen, IDB_PILLAR, 100, 100)) << "no full repaint";
}

// A slot keeps the x of its last kill: every later tick paints floor there, at the slot's
// present y, for the level's slots only.
TEST_F(BlastTest, TheTickPaintsEverySlotThatEverKilledAtItsPresentPlace) {
    game.killMarkerX[2] = 40;
    game.enemyY[2] = 200;
    game.killMarkerX[3] = 120;  // not in play on level 1
    game.enemyY[3] = 200;
    BlitSprite(IDB_ENEMY, 40, 200, 20, 20);
    BlitSprite(IDB_ENEMY, 120, 200, 20, 20);
    MarkerTick();
    const Screen screen = CaptureScreen();
    EXPECT_TRUE(ShowsSprite(screen, IDB_FLOOR, 40, 200));
    EXPECT_TRUE(ShowsSprite(screen, IDB_ENEMY, 120, 200));
}

// While the player dies or the game is over, the tick only stops its timer.
TEST_F(BlastTest, ATickWhileDyingOrOverOnlyStopsItsTimer) {
    for (int dying : {0, 1}) {
        SCOPED_TRACE(dying);
        SetUp();
        game.playerDying = dying;
        game.gameOver = 1 - dying;
        game.killMarkerX[0] = 40;
        game.enemyY[0] = 200;
        SetTimer(game.hwndMain, TIMER_KILL_MARKERS, 1000, nullptr);
        BlitSprite(IDB_ENEMY, 40, 200, 20, 20);
        MarkerTick();
        DispatchReady();
        EXPECT_FALSE(Running(TIMER_KILL_MARKERS));
        EXPECT_TRUE(ShowsSprite(CaptureScreen(), IDB_ENEMY, 40, 200));
    }
}

// Stopping the timers of play leaves the marker timer: after the quit button its tick still
// paints and repaints, over the title.
TEST_F(BlastTest, AMarkerTickAfterTheRoundEndedStillRuns) {
    PlaceEnemy(0, kBombX, kBombY + 20);
    SetGameTimers(1);
    ApplyBlast();
    HandleTap(140, 270);  // the quit button
    DispatchReady();
    ASSERT_EQ(game.screenState, kScreenTitle);
    EXPECT_TRUE(Running(TIMER_KILL_MARKERS));
    MarkerTick();
    EXPECT_FALSE(Running(TIMER_KILL_MARKERS));
    EXPECT_TRUE(ShowsSprite(CaptureScreen(), IDB_FLOOR, kBombX, game.enemyY[0]));
    DispatchReady();
    EXPECT_FALSE(ShowsSprite(CaptureScreen(), IDB_FLOOR, kBombX, game.enemyY[0]))
        << "the title is repainted over it";
}

}  // namespace
