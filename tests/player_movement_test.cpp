// Walking on board fixtures, played through the window procedure: the direction keys and pad
// buttons, the corner slides of each direction, the fresh first tick, the bounds, refused
// steps and two walk timers at once.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "support/board_play.h"
#include "support/game_window.h"

namespace {

// A key pressed (and held), or with key 0 the stylus pressed (and held) at (x, y).
struct Press {
    int atMs;
    UINT key;
    int x = 0;
    int y = 0;
};

// Where the player is at a time after the first press, whether the tick at that time drew it
// (the floor at its previous place and the player over it), and moveFresh then.
struct Checkpoint {
    int atMs;
    int x;
    int y;
    bool drawn;
    int moveFresh;
};

struct MoveCase {
    const char* what;
    BoardRows board;
    int startX;
    int startY;
    std::vector<Press> presses;
    int pressedX;  // right after the first press: the nudge, if any
    int pressedY;
    unsigned timer;  // the walk timer the first press arms; 0: none
    std::vector<Checkpoint> checkpoints;
};

struct Place {
    int x;
    int y;
};

// The open board with bricks on the given tiles (row, column).
BoardRows WithBricks(const std::vector<std::pair<int, int>>& tiles) {
    BoardRows rows = OpenBoard();
    for (const auto& [row, col] : tiles) {
        rows[row][col] = 'B';
    }
    return rows;
}

// Covers the places with bricks, so that the next check sees what a tick drew.
void Scribble(const std::vector<Place>& places) {
    for (const Place& p : places) {
        BlitSprite(IDB_BRICK, p.x, p.y, 20, 20);
    }
}

class PlayerMovementTest : public GameWindowTest {};

TEST_F(PlayerMovementTest, WalksSlidesAndStopsAsTheBoardAllows) {
    const MoveCase cases[] = {
        {"up from (4, 40): nudged 4 left past the pillar, then up to the top",
         OpenBoard(),
         4,
         40,
         {{0, VK_UP}},
         0,
         40,
         TIMER_MOVE_UP,
         {{20, 0, 40, true, 0}, {40, 0, 38, true, 0}, {1000, 0, 0, false, 0}}},
        {"left from (40, 6): nudged 6 up and 2 left, then along the top row",
         OpenBoard(),
         40,
         6,
         {{0, VK_LEFT}},
         38,
         0,
         TIMER_MOVE_LEFT,
         {{20, 38, 0, true, 0}, {40, 36, 0, true, 0}, {1000, 0, 0, false, 0}}},
        {"right from (0, 2): nudged to x -2, back to 0 with the first step, on to x 200",
         OpenBoard(),
         0,
         2,
         {{0, VK_RIGHT}},
         -2,
         0,
         TIMER_MOVE_RIGHT,
         {{20, -2, 0, true, 0}, {40, 0, 0, true, 0}, {3000, 200, 0, false, 0}}},
        {"right from (0, 34): nudged 6 down and 2 left, into the free row",
         OpenBoard(),
         0,
         34,
         {{0, VK_RIGHT}},
         -2,
         40,
         TIMER_MOVE_RIGHT,
         {{20, -2, 40, true, 0}, {40, 0, 40, true, 0}}},
        {"down from (36, 0): nudged 4 right past the pillar, then down to y 240",
         OpenBoard(),
         36,
         0,
         {{0, VK_DOWN}},
         40,
         0,
         TIMER_MOVE_DOWN,
         {{20, 40, 0, true, 0}, {40, 40, 2, true, 0}, {3000, 40, 240, false, 0}}},
        {"right beside a top-row brick never slides down while y < 20",
         WithBricks({{0, 2}, {0, 4}}),
         60,
         16,
         {{0, VK_RIGHT}},
         60,
         16,
         0,
         {{100, 60, 16, false, 1}}},
        {"left beside a top-row brick slides down, then stops at the pillar and keeps redrawing",
         WithBricks({{0, 2}, {0, 4}}),
         60,
         16,
         {{0, VK_LEFT}},
         58,
         20,
         TIMER_MOVE_LEFT,
         {{20, 58, 20, true, 0}, {40, 56, 20, true, 0}, {1000, 40, 20, true, 0}}},
        {"left, the upper corner in a pillar: the slides look one column beyond it, give up",
         OpenBoard(),
         22,
         34,
         {{0, VK_LEFT}},
         22,
         34,
         0,
         {{100, 22, 34, false, 1}}},
        {"left, the lower corner in a pillar: the slides look one column beyond it, give up",
         OpenBoard(),
         22,
         10,
         {{0, VK_LEFT}},
         22,
         10,
         0,
         {{100, 22, 10, false, 1}}},
        {"left, a pillar at the corner and a brick beyond it: the probes look one column "
         "beyond the corners",
         WithBricks({{2, 0}}),
         22,
         24,
         {{0, VK_LEFT}},
         20,
         20,
         TIMER_MOVE_LEFT,
         {{20, 20, 20, true, 0}}},
        {"left at x 0: the timer runs, every tick stops at the bound, moveFresh stays 1",
         OpenBoard(),
         0,
         0,
         {{0, VK_LEFT}},
         0,
         0,
         TIMER_MOVE_LEFT,
         {{20, 0, 0, false, 1}, {100, 0, 0, false, 1}}},
        {"up at y 0: no timer at all, though the corners above the board are free",
         OpenBoard(),
         40,
         0,
         {{0, VK_UP}},
         40,
         0,
         0,
         {{100, 40, 0, false, 1}}},
        {"a held key and a held pad button both tick and share the fresh tick; the pillar then "
         "refuses the right steps",
         OpenBoard(),
         0,
         0,
         {{0, VK_RIGHT}, {10, 0, 60, 270}},
         0,
         0,
         TIMER_MOVE_RIGHT,
         {{20, 0, 0, true, 0}, {30, 0, 2, true, 0}, {40, 0, 2, true, 0}, {100, 0, 8, true, 0}}},
        {"the pad's up button walks like its key",
         OpenBoard(),
         0,
         40,
         {{0, 0, 30, 270}},
         0,
         40,
         TIMER_MOVE_UP,
         {{20, 0, 40, true, 0}, {40, 0, 38, true, 0}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PlayOn(c.board, c.startX, c.startY);
        const std::uint64_t start = LogicalNow();
        std::size_t next = 0;
        std::vector<Place> pressedAt;  // where a press found the player: erased by the next tick
        auto pressDueBy = [&](std::uint64_t t) {
            while (next < c.presses.size() && start + c.presses[next].atMs <= t) {
                const Press& p = c.presses[next++];
                RunUntil(start + p.atMs);
                pressedAt.push_back({game.playerX, game.playerY});
                if (p.key != 0) {
                    PressKey(p.key);
                } else {
                    PressStylus(p.x, p.y);
                }
            }
        };
        pressDueBy(start);
        EXPECT_EQ(game.playerX, c.pressedX);
        EXPECT_EQ(game.playerY, c.pressedY);
        EXPECT_EQ(game.moveFresh, 1);
        for (unsigned id : {TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT, TIMER_MOVE_LEFT}) {
            EXPECT_EQ(Running(id), id == c.timer) << "walk timer " << id;
        }
        for (const Checkpoint& at : c.checkpoints) {
            SCOPED_TRACE(testing::Message() << "at " << at.atMs << " ms");
            pressDueBy(start + at.atMs - 1);
            RunUntil(start + at.atMs - 1);
            // Where the tick must paint floor: where presses found the player, where it stands,
            // and, unless the tick moves it, its previous place.
            const Place before = {game.playerX, game.playerY};
            const Place prev = {game.prevPlayerX, game.prevPlayerY};
            std::vector<Place> erased = pressedAt;
            pressedAt.clear();
            Scribble(erased);
            Scribble({prev, before});
            RunUntil(start + at.atMs);
            erased.push_back(before);
            if (game.playerX == before.x && game.playerY == before.y) {
                erased.push_back(prev);
            }
            EXPECT_EQ(game.playerX, at.x);
            EXPECT_EQ(game.playerY, at.y);
            EXPECT_EQ(game.moveFresh, at.moveFresh);
            const std::vector<std::uint32_t> screen = CaptureScreen();
            if (at.drawn) {
                EXPECT_TRUE(ShowsTile(screen, IDB_PLAYER, game.playerX, game.playerY));
                for (const Place& p : erased) {
                    EXPECT_TRUE(ShowsTile(screen, IDB_FLOOR, p.x, p.y, game.playerX, game.playerY))
                        << "at " << p.x << ", " << p.y;
                }
            } else {
                EXPECT_TRUE(ShowsTile(screen, IDB_BRICK, game.playerX, game.playerY))
                    << "the tick drew";
            }
        }
    }
}

// A walk tick runs the walk alone: here an enemy touches the player, but only the contact
// timer's tick may find that out.
TEST_F(PlayerMovementTest, AWalkTickRunsNoOtherHandler) {
    BoardRows board = OpenBoard();
    board[0] = ".0.........";
    PlayOn(board, 0, 0);
    PressKey(VK_RIGHT);
    RunUntil(100);
    EXPECT_EQ(game.playerX, 8);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.playerDying, 0);
}

}  // namespace
