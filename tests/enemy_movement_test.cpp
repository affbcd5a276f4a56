// One enemy step: the probes and their stops against solid tiles, the bounds of the playing
// area, the turns by block and by count, the step count's wrap, and the redraw of each step;
// then the drawing of every live enemy.
#include "enemies/enemy_movement.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "board/board_model.h"
#include "enemies/enemy_drawing.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "support/game_window.h"

namespace {

using Screen = std::vector<std::uint32_t>;

// Bricks where the cases need them: above column 2 at (1, 2) and (0, 2), left of column 8 at
// (0, 7), above column 4's second row at (2, 4), and either side of tile (2, 9), which the
// pillars close above and below.
const std::vector<std::string> kBoard = {
    "..B....B...",  //
    ".#B#.#.#.#.",  //
    "....B...B.B",  //
    ".#.#.#.#.#.",  //
    "...........",  //
    ".#.#.#.#.#.",  //
    "...........",  //
    ".#.#.#.#.#.",  //
    "...........",  //
    ".#.#.#.#.#.",  //
    "...........",  //
    ".#.#.#.#.#.",  //
    "..........D",  //
};

struct Spot {
    int x;
    int y;
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Spot& s) {
    return out << "(" << s.x << ", " << s.y << ")";
}

struct Enemy {
    Spot at;
    int vertical;
    int sense;
    int lastSense;
    int turnMode;
    int stepCount;
};

struct After {
    int vertical;
    int sense;
    int lastSense;
    int stepCount;
};

struct MoveCase {
    const char* what;
    int slot;
    Enemy start;
    std::vector<Spot> path;  // where the enemy stands after each call
    After end;
    int playerDying = 0;
    int gameOver = 0;
};

// The slot's values as the record starts, at (x, y).
Enemy Initial(int slot, int x, int y) {
    const GameState fresh{};
    return {{x, y},
            fresh.enemyVertical[slot],
            fresh.enemySense[slot],
            fresh.enemyLastSense[slot],
            fresh.enemyTurnMode[slot],
            fresh.enemyStepCount[slot]};
}

const std::vector<MoveCase>& Cases() {
    static const std::vector<MoveCase> cases = {
        // The up probes look 4 px above the sprite: a 2-px gap stays below the brick
        // spanning y 20..39; then the enemy reverses downwards.
        {"up stops at y 42 below a solid tile",
         1,
         {{40, 46}, 1, 1, 0, 1, 1},
         {{40, 44}, {40, 42}, {40, 44}},
         {1, 0, 0, 4}},
        // Down stops flush at y 20 above the brick whose top is 40, and turns horizontal
        // without moving.
        {"down stops flush above a tile",
         1,
         {{80, 16}, 1, 0, 0, 1, 1},
         {{80, 18}, {80, 20}, {80, 20}},
         {0, 1, 0, 4}},
        // Left stops flush at x 160 right of the brick spanning x 140..159; the block turns it
        // vertical and its vertical step is taken in the same call (two counts), downwards
        // because its last step went left.
        {"left stops flush, then steps down in the same call",
         0,
         {{164, 0}, 0, 0, 1, 0, 1},
         {{162, 0}, {160, 0}, {160, 2}},
         {1, 0, 1, 5}},
        // Right stops flush at x 20 left of the brick whose left edge is 40, then reverses.
        {"right stops flush, then reverses",
         0,
         {{16, 0}, 0, 1, 0, 0, 1},
         {{18, 0}, {20, 0}, {18, 0}},
         {0, 0, 1, 4}},
        {"at x 198 heading right: redrawn in place, sense 0, then 196",
         4,
         {{198, 0}, 0, 1, 0, 1, 1},
         {{198, 0}, {196, 0}},
         {0, 0, 0, 3}},
        // Off the grid the up probes are free; the bound keeps the enemy on row 0.
        {"at y 0 heading up: stays, sense 0, then down",
         1,
         {{120, 0}, 1, 1, 0, 1, 1},
         {{120, 0}, {120, 2}},
         {1, 0, 0, 3}},
        {"at x 2 heading left: stays, sense 1, then right",
         4,
         {{2, 40}, 0, 0, 0, 1, 1},
         {{2, 40}, {4, 40}},
         {0, 1, 0, 3}},
        {"at y 238 heading down: stays, sense 1, then up",
         1,
         {{0, 238}, 1, 0, 0, 1, 1},
         {{0, 238}, {0, 236}},
         {1, 1, 0, 3}},
        // Tile (2, 9): pillars above and below, bricks left and right.
        {"blocked on all four sides: in place, horizontal again, two counts a call",
         1,
         {{180, 40}, 0, 0, 0, 1, 1},
         {{180, 40}, {180, 40}, {180, 40}},
         {0, 1, 0, 7}},
        // Mode 0 flips the axis before the first move: slots 0 and 3 go down, slot 2 left;
        // mode 1 keeps it: slot 1 down, slot 4 left.
        {"slot 0's first step", 0, Initial(0, 80, 80), {{80, 82}}, {1, 0, 1, 1}},
        {"slot 1's first step", 1, Initial(1, 80, 80), {{80, 82}}, {1, 0, 0, 1}},
        {"slot 2's first step", 2, Initial(2, 80, 80), {{78, 80}}, {0, 0, 1, 1}},
        {"slot 3's first step", 3, Initial(3, 80, 80), {{80, 82}}, {1, 0, 1, 1}},
        {"slot 4's first step", 4, Initial(4, 80, 80), {{78, 80}}, {0, 0, 0, 1}},
        // The count on entry decides: 9 steps right, 10 turns vertical keeping sense 1 (up,
        // stopped by the top bound), then down.
        {"mode 0 turns on a count of 10 at entry, keeping its sense",
         0,
         {{118, 0}, 0, 1, 0, 0, 9},
         {{120, 0}, {120, 0}, {120, 2}},
         {1, 0, 1, 12}},
        {"mode 0 going left turns down", 2, {{120, 0}, 0, 0, 1, 0, 10}, {{120, 2}}, {1, 0, 1, 11}},
        {"mode 1 does not turn by count", 4, {{120, 0}, 0, 0, 0, 1, 10}, {{118, 0}}, {0, 0, 0, 11}},
        {"the count wraps at exactly 32000",
         1,
         {{80, 80}, 1, 0, 0, 1, 31999},
         {{80, 82}},
         {1, 0, 0, 0}},
        {"two counts onto 32000 wrap",
         1,
         {{180, 40}, 0, 0, 0, 1, 31998},
         {{180, 40}},
         {0, 1, 0, 0}},
        {"two counts past 32000 do not wrap",
         1,
         {{180, 40}, 0, 0, 0, 1, 31999},
         {{180, 40}},
         {0, 1, 0, 32001}},
        {"a destroyed enemy: not moved, not drawn, its count still wraps",
         0,
         {{1000, 40}, 0, 1, 0, 0, 32000},
         {{1000, 40}},
         {0, 1, 0, 0}},
        {"while the player dies: nothing, not even the wrap",
         0,
         {{80, 80}, 0, 1, 0, 0, 32000},
         {{80, 80}},
         {0, 1, 0, 32000},
         1,
         0},
        {"after the game is over: nothing, not even the wrap",
         0,
         {{80, 80}, 0, 1, 0, 0, 32000},
         {{80, 80}},
         {0, 1, 0, 32000},
         0,
         1},
    };
    return cases;
}

// A colour in neither the floor nor the enemy picture, so that every copy shows.
void PaintScreenMagenta() {
    HDC dc = GetDC(game.hwndMain);
    FillRectangle(dc, {0, 0, kClientWidth, kClientHeight}, 1, RGB(255, 0, 255), RGB(255, 0, 255));
    ReleaseDC(game.hwndMain, dc);
}

class EnemyMovementTest : public GameWindowTest {
 protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        int badRow = 0;
        ASSERT_EQ(CheckBoardFixture(kBoard, &badRow), "") << "row " << badRow;
        LoadBoardFixture(kBoard);
        GetClientRect(game.hwndMain, &game.clientRect);
        PaintScreenMagenta();
    }
};

TEST_F(EnemyMovementTest, EachCallStepsTurnsAndRedrawsAsTheCaseSays) {
    for (const MoveCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int s = c.slot;
        game.enemyX[s] = c.start.at.x;
        game.enemyY[s] = c.start.at.y;
        game.enemyVertical[s] = c.start.vertical;
        game.enemySense[s] = c.start.sense;
        game.enemyLastSense[s] = c.start.lastSense;
        game.enemyTurnMode[s] = c.start.turnMode;
        game.enemyStepCount[s] = c.start.stepCount;
        game.playerDying = c.playerDying;
        game.gameOver = c.gameOver;
        const bool drawn = c.playerDying == 0 && c.gameOver == 0 && c.start.at.x != 1000;

        for (std::size_t call = 0; call < c.path.size(); ++call) {
            SCOPED_TRACE("call " + std::to_string(call + 1));
            const Spot from{game.enemyX[s], game.enemyY[s]};
            Screen expected = CaptureScreen();
            MoveEnemy(s);
            const Spot to{game.enemyX[s], game.enemyY[s]};
            EXPECT_EQ(to, c.path[call]);
            // Floor over the old place, then the enemy at the new one; in place, the floor
            // copy (or none) is covered by the enemy.
            if (drawn) {
                DrawSpriteOver(expected, IDB_FLOOR, from.x, from.y);
                DrawSpriteOver(expected, IDB_ENEMY, to.x, to.y);
            }
            EXPECT_TRUE(CaptureScreen() == expected) << "the redraw";
        }
        EXPECT_EQ(game.enemyVertical[s], c.end.vertical);
        EXPECT_EQ(game.enemySense[s], c.end.sense);
        EXPECT_EQ(game.enemyLastSense[s], c.end.lastSense);
        EXPECT_EQ(game.enemyStepCount[s], c.end.stepCount);
        EXPECT_EQ(game.enemyTurnMode[s], c.start.turnMode);
    }
}

// The bounds are the client rectangle's, as last read: a narrower one stops the enemy sooner.
TEST_F(EnemyMovementTest, TheBoundsFollowTheClientRectangleLastRead) {
    game.clientRect = {0, 0, 200, 254};
    game.enemyX[4] = 158;
    game.enemyY[4] = 0;
    game.enemySense[4] = 1;
    MoveEnemy(4);
    EXPECT_EQ(game.enemyX[4], 158);
    EXPECT_EQ(game.enemySense[4], 0);
}

// DrawEnemies goes by the alive marker alone (slot 1 has none, though it stands on the
// board), and only over the level's slots.
TEST_F(EnemyMovementTest, DrawEnemiesDrawsTheLevelsSlotsThatAreMarkedAlive) {
    struct Case {
        int level;
        std::vector<bool> drawn;  // per slot
    };
    const Case cases[] = {{1, {true, false, true, false, false}},
                          {2, {true, false, true, true, false}},
                          {3, {true, false, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetUp();
        game.level = c.level;
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            game.enemyX[slot] = 40 * slot;
            game.enemyY[slot] = 120;
            game.placements[kEnemyEntry + slot] = slot == 1 ? 0 : 1;
        }
        DrawEnemies();
        const Screen screen = CaptureScreen();
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            EXPECT_EQ(ShowsSprite(screen, IDB_ENEMY, 40 * slot, 120), c.drawn[slot])
                << "slot " << slot;
        }
    }
}

}  // namespace
