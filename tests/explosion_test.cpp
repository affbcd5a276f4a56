// The explosion's cross on board fixtures: which arms there are at the edges and beside
// pillars, what the arms destroy, the door they uncover, and after every clearing a board
// model that agrees tile by tile with what the screen shows.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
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
// The player waits on the bottom row, out of every blast below.
constexpr int kParkX = 100;
constexpr int kParkY = 240;

struct DrawnTile {
    int row;
    int col;
    int sprite;
};

struct Blast {
    int row;  // the bomb's tile
    int col;
    std::vector<DrawnTile> arms;  // what the explosion shows besides its centre
};

struct CrossCase {
    const char* what;
    BoardRows board;
    std::vector<Blast> blasts;  // one bomb after another
    BoardRows after;            // the bricks left at the end ('B', and 'D' for the door's entry)
    int doorRevealed;
    int doorX;
    int doorY;
};

// Every tile of the board as the model has it and as the screen shows it: a pillar is drawn
// and solid; a brick drawn exactly where placements holds one, and solid; the uncovered door
// shows `doorPicture` and is free; every other tile shows floor (the player's its sprite)
// and is free.
void ExpectModelAgreesWithPicture(int doorPicture) {
    const std::vector<std::uint32_t> screen = CaptureScreen();
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            SCOPED_TRACE(testing::Message() << "tile (" << row << ", " << col << ")");
            const int n = TileNumberOf(row, col);
            const int x = col * kTileSize;
            const int y = row * kTileSize;
            const bool openDoor = game.doorRevealed == 1 && n == game.placements[kDoorEntry];
            const bool brick = HoldsBrick(n) && !openDoor;
            EXPECT_EQ(ShowsSprite(screen, IDB_BRICK, x, y), brick);
            if (IsPillar(row, col)) {
                EXPECT_TRUE(ShowsSprite(screen, IDB_PILLAR, x, y));
                EXPECT_TRUE(TileCellsAre(row, col, kSolid));
            } else if (brick) {
                EXPECT_TRUE(TileCellsAre(row, col, kSolid));
            } else if (openDoor) {
                EXPECT_TRUE(ShowsSprite(screen, doorPicture, x, y));
                EXPECT_TRUE(TileCellsAre(row, col, 0));
            } else {
                const bool player = x == game.playerX && y == game.playerY;
                EXPECT_TRUE(ShowsSprite(screen, player ? IDB_PLAYER : IDB_FLOOR, x, y));
                EXPECT_TRUE(TileCellsAre(row, col, 0));
            }
        }
    }
}

// The explosion shows its centre and `arms` and has drawn nothing else since `before`.
void ExpectCross(const std::vector<std::uint32_t>& before, const Blast& blast) {
    std::vector<DrawnTile> drawn = blast.arms;
    drawn.push_back({blast.row, blast.col, IDB_BLAST_CENTRE});
    const std::vector<std::uint32_t> screen = CaptureScreen();
    std::vector<bool> inCross(screen.size(), false);
    for (const DrawnTile& t : drawn) {
        EXPECT_TRUE(ShowsSprite(screen, t.sprite, t.col * kTileSize, t.row * kTileSize))
            << "sprite " << t.sprite << " at tile (" << t.row << ", " << t.col << ")";
        for (int j = 0; j < kTileSize; ++j) {
            for (int i = 0; i < kTileSize; ++i) {
                inCross[(t.row * kTileSize + j) * kClientWidth + t.col * kTileSize + i] = true;
            }
        }
    }
    int changedElsewhere = 0;
    for (std::size_t p = 0; p < screen.size(); ++p) {
        if (!inCross[p] && screen[p] != before[p]) {
            ++changedElsewhere;
        }
    }
    EXPECT_EQ(changedElsewhere, 0) << "pixels drawn outside the cross";
}

BoardRows WithRows(const std::vector<std::pair<int, std::string>>& rows) {
    BoardRows board = OpenBoard();
    for (const auto& [row, text] : rows) {
        board[row] = text;
    }
    return board;
}

class ExplosionTest : public GameWindowTest {};

TEST_F(ExplosionTest, TheCrossReachesOneTileEachWayThatExists) {
    const CrossCase cases[] = {
        {"in the top-left corner: no left or upper arm; the brick two tiles away stays",
         WithRows({{0, ".BB........"}, {1, "B#.#.#.#.#."}}),
         {{0, 0, {{0, 1, IDB_BLAST_RIGHT}, {1, 0, IDB_BLAST_DOWN}}}},
         WithRows({{0, "..B........"}}),
         0,
         0,
         0},
        {"at (20, 0): a pillar below, so no lower arm",
         WithRows({{0, "B.BB......."}}),
         {{0, 1, {{0, 0, IDB_BLAST_LEFT}, {0, 2, IDB_BLAST_RIGHT}}}},
         WithRows({{0, "...B......."}}),
         0,
         0,
         0},
        {"in column 10: no right arm, the door on the next row's first tile stays hidden",
         WithRows(
             {{1, ".#.#.#.#.#B"}, {2, ".........B."}, {3, "D#.#.#.#.#B"}, {12, "..........."}}),
         {{2, 10, {{2, 9, IDB_BLAST_LEFT}, {3, 10, IDB_BLAST_DOWN}, {1, 10, IDB_BLAST_UP}}}},
         WithRows({{3, "D#.#.#.#.#."}, {12, "..........."}}),
         0,
         0,
         0},
        {"in column 0: no left arm, the last tile of the row above stays",
         WithRows({{3, "B#.#.#.#.#B"}, {4, ".B........."}, {5, "B#.#.#.#.#."}}),
         {{4, 0, {{4, 1, IDB_BLAST_RIGHT}, {5, 0, IDB_BLAST_DOWN}, {3, 0, IDB_BLAST_UP}}}},
         WithRows({{3, ".#.#.#.#.#B"}}),
         0,
         0,
         0},
        {"the door in column 0, uncovered from column 1, and a second blast beside it",
         WithRows({{2, "D.B.B......"}, {4, "B.........."}, {12, "..........."}}),
         {{2, 1, {{2, 0, IDB_DOOR}, {2, 2, IDB_BLAST_RIGHT}}},
          {3, 0, {{4, 0, IDB_BLAST_DOWN}, {2, 0, IDB_DOOR}}}},
         WithRows({{2, "D...B......"}, {12, "..........."}}),
         1,
         0,
         40},
        {"a bomb laid on the uncovered door",
         WithRows({{2, "..B.DB....."}, {12, "..........."}}),
         {{2, 3, {{2, 2, IDB_BLAST_LEFT}, {2, 4, IDB_DOOR}}},
          {2,
           4,
           {{2, 3, IDB_BLAST_LEFT},
            {2, 5, IDB_BLAST_RIGHT},
            {3, 4, IDB_BLAST_DOWN},
            {1, 4, IDB_BLAST_UP}}}},
         WithRows({{2, "....D......"}, {12, "..........."}}),
         1,
         80,
         40},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PlayOn(c.board, kParkX, kParkY);
        for (const Blast& blast : c.blasts) {
            SCOPED_TRACE(testing::Message()
                         << "bomb on tile (" << blast.row << ", " << blast.col << ")");
            const std::uint64_t laid = LogicalNow();
            // Laid where the player stood a moment ago: it has walked to the bottom row since.
            game.playerX = blast.col * kTileSize;
            game.playerY = blast.row * kTileSize;
            TapBombButton();
            game.playerX = kParkX;
            game.playerY = kParkY;
            RunUntil(laid + 10 * kFuseMs);
            const std::vector<std::uint32_t> burning = CaptureScreen();
            RunUntil(laid + 11 * kFuseMs);
            ExpectCross(burning, blast);
            RunUntil(laid + 12 * kFuseMs);
            ASSERT_EQ(game.bombReady, 1);
            const bool onDoor = TileNumberOf(blast.row, blast.col) == game.placements[kDoorEntry];
            ExpectModelAgreesWithPicture(onDoor ? IDB_FLOOR : IDB_DOOR);
            if (onDoor) {
                // The contact tick shows the door again.
                MainWndProc(game.hwndMain, WM_TIMER, TIMER_CONTACT, 0);
                ExpectModelAgreesWithPicture(IDB_DOOR);
            }
        }
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardColumns; ++col) {
                const char expected = c.after[row][col];
                EXPECT_EQ(HoldsBrick(TileNumberOf(row, col)), expected == 'B' || expected == 'D')
                    << "tile (" << row << ", " << col << ")";
            }
        }
        EXPECT_EQ(game.doorRevealed, c.doorRevealed);
        if (c.doorRevealed == 1) {
            EXPECT_EQ(game.doorX, c.doorX);
            EXPECT_EQ(game.doorY, c.doorY);
        }
    }
}

}  // namespace
