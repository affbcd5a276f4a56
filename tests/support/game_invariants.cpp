/*
 * Checks the global game record against the rules of play and reports the first one broken as
 * text, or an empty string when all hold. CheckGameInvariants() runs five checks in a fixed order,
 * from single fields to the whole collision grid, and stops at the first that finds something. The
 * grid check comes last because it works out what the grid should hold from the bomb's position
 * and the placements, which the earlier checks have by then found in range. Nothing here changes
 * the game, so it can run between any two messages.
 */
#include "support/game_invariants.h"

#include <array>
#include <cstring>
#include <utility>

#include "app/game_state.h"
#include "board/board_model.h"

namespace {

// The x that marks an enemy slot as destroyed; such a slot is left out of the position check, as
// it lies far off the board.
constexpr int kDestroyedX = 1000;
constexpr int kTiles = kBoardRows * kBoardColumns;

std::string Field(const char* name, int value) {
    return std::string(name) + " = " + std::to_string(value);
}

bool IsFlag(int v) {
    return v == 0 || v == 1;
}

std::string CheckFlags() {
    const struct {
        const char* name;
        int value;
    } flags[] = {
        {"keyGate", game.keyGate},           {"onTitle", game.onTitle},
        {"titleDrawn", game.titleDrawn},     {"moveFresh", game.moveFresh},
        {"bombReady", game.bombReady},       {"fuseBlink", game.fuseBlink},
        {"doorRevealed", game.doorRevealed}, {"playerDying", game.playerDying},
        {"gameOver", game.gameOver},         {"timeOver", game.timeOver},
    };
    for (const auto& f : flags) {
        if (!IsFlag(f.value)) {
            return Field(f.name, f.value) + " is not a flag";
        }
    }
    for (int s = 0; s < kEnemySlots; ++s) {
        if (!IsFlag(game.enemyVertical[s]) || !IsFlag(game.enemySense[s]) ||
            !IsFlag(game.enemyLastSense[s]) || !IsFlag(game.enemyTurnMode[s])) {
            return "an axis, sense or turn mode of enemy " + std::to_string(s) + " is not a flag";
        }
    }
    // Being 0 or 1 is not enough for these two slots: their modes are constants of the game, so a
    // swap of the two would pass the loop above but fail here.
    if (game.enemyTurnMode[3] != 0 || game.enemyTurnMode[4] != 1) {
        return "the turn modes of enemies 3 and 4 changed";
    }
    return {};
}

std::string CheckPositions() {
    // The remainder of a negative odd number is -1 in C++, not 1, so the test is against 0: -2
    // passes as even and -1 is caught.
    if (game.playerX % 2 != 0 || game.playerY % 2 != 0 || game.playerX < -2 || game.playerX > 200 ||
        game.playerY < 0 || game.playerY > 240) {
        return "player at (" + std::to_string(game.playerX) + ", " + std::to_string(game.playerY) +
               ")";
    }
    for (int s = 0; s < kEnemySlots; ++s) {
        const int x = game.enemyX[s];
        const int y = game.enemyY[s];
        if (x == kDestroyedX) {
            continue;
        }
        if (x % 2 != 0 || y % 2 != 0 || x < 0 || x > 200 || y < 0 || y > 240) {
            return "enemy " + std::to_string(s) + " at (" + std::to_string(x) + ", " +
                   std::to_string(y) + ")";
        }
    }
    // Stricter than for the player and enemies: a bomb's corner must be a whole multiple of the
    // tile size, not just even, so it covers exactly one tile.
    if (game.bombX % kTileSize != 0 || game.bombY % kTileSize != 0 || game.bombX < 0 ||
        game.bombX > 200 || game.bombY < 0 || game.bombY > 240) {
        return "bomb at (" + std::to_string(game.bombX) + ", " + std::to_string(game.bombY) + ")";
    }
    return {};
}

std::string CheckPlacements() {
    // Indexed by the tile number itself, which starts at 1, hence the extra element; element 0 is
    // not used.
    std::array<bool, kTiles + 1> seen = {};
    for (int i = 0; i < kPlacementCount; ++i) {
        const int n = game.placements[i];
        // Zero is an entry without a tile, so it may occur many times and must not count as a
        // duplicate.
        if (n == 0) {
            continue;
        }
        // The range is tested first, so a bad n never indexes seen. The exchange marks the tile
        // and gives back the old mark: with entries 7 and 7, the first gets false and passes, the
        // second gets true and is reported.
        if (n < 1 || n > kTiles || std::exchange(seen[n], true)) {
            return Field("placements entry", i) + " holds " + std::to_string(n) +
                   " (out of range or twice)";
        }
        const Tile tile = TileRowCol(n);
        if (i < kBrickCount && IsPillar(tile.row, tile.col)) {
            return Field("brick entry", i) + " is on a pillar";
        }
    }
    return {};
}

std::string CheckCounters() {
    if (game.lives < 1 || game.lives > 3) {
        return Field("lives", game.lives);
    }
    switch (game.screenState) {
        case kScreenPlaying:
        case kScreenTitle:
        case kScreenHelp1:
        case kScreenHelp2:
        case kScreenContinue:
            break;
        default:
            return Field("screenState", game.screenState);
    }
    // Only the distances are fixed once the fuse id is at least 300: 300, 1000, 2000 passes and so
    // does 301, 1001, 2001, but 301, 1000, 2000 means one id moved without the others.
    if (game.fuseTimerId < 300 || game.enemyTimerId != game.fuseTimerId + 700 ||
        game.turnTimerId != game.enemyTimerId + 1000) {
        return "timer ids " + std::to_string(game.fuseTimerId) + ", " +
               std::to_string(game.enemyTimerId) + ", " + std::to_string(game.turnTimerId);
    }
    if (game.level < 1 || game.level > 3) {
        return Field("level", game.level);
    }
    // Faster than 11 only after a completed level: level 1 is left behind by the prompt's YES.
    if (game.enemyInterval != 11 && (game.enemyInterval < 3 || game.enemyInterval > 9 ||
                                     (game.level == 1 && game.screenState != kScreenContinue))) {
        return Field("enemyInterval", game.enemyInterval) + " on level " +
               std::to_string(game.level);
    }
    if (game.enemyPhase < 1 || game.enemyPhase > 3 || game.turnIndex < 0 || game.turnIndex > 2) {
        return "enemyPhase " + std::to_string(game.enemyPhase) + ", turnIndex " +
               std::to_string(game.turnIndex);
    }
    return {};
}

// Which tiles (by number) hold a brick other than the door's.
std::array<bool, kTiles + 1> BrickTiles() {
    std::array<bool, kTiles + 1> bricks = {};
    for (int i = 0; i < kBrickCount; ++i) {
        const int n = game.placements[i];
        // The door's entry is left out because its tile may be solid or free, while a tile marked
        // here must be solid. The range test keeps the write inside the array whatever the entry
        // holds.
        if (i != kDoorEntry && n >= 1 && n <= kTiles) {
            bricks[n] = true;
        }
    }
    return bricks;
}

// What a tile of the grid must hold: 2 solid, 0 free, -1 either.
int ExpectedTileValue(int row, int col, const std::array<bool, kTiles + 1>& bricks, int bombTile,
                      bool bombBurning) {
    const int n = TileNumberOf(row, col);
    // The solid cases come first and win over the lenient ones below: a bomb burning on the door's
    // tile must be solid, but once it has stopped burning the same tile gives -1.
    if (IsPillar(row, col) || (bombBurning && n == bombTile) || bricks[n]) {
        return kSolid;
    }
    return n == game.placements[kDoorEntry] || n == bombTile ? -1 : 0;
}

std::string Where(int row, int col) {
    return "tile (" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

// Row by row against what the board says, so that it is cheap enough for every message.
std::string CheckGrid() {
    const int bombTile = TileNumberAtPixel(game.bombX, game.bombY);
    // Both are needed: the bomb has been laid and its fuse has begun to count. Otherwise the
    // bomb's position is only where the last one lay, and its tile may be either.
    const bool bombBurning = game.bombReady == 0 && game.fuseCount >= 1;
    const std::array<bool, kTiles + 1> bricks = BrickTiles();
    // One full row of grid cells. Only the board's columns are ever written below, so the cells to
    // the right of the board stay 0 and are compared as such.
    std::int32_t expected[kGridCells] = {};
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            int value = ExpectedTileValue(row, col, bricks, bombTile, bombBurning);
            // Takes the tile's top-left cell for the whole tile; the row comparison below then
            // proves that the other cells agree with it.
            const int actual = game.grid[row * kTileCells][col * kTileCells];
            // Where either is allowed, the value found becomes the expected one. It must still be
            // 0 or kSolid, which the second half of the next test checks: a 1 on the door's tile
            // equals itself but is reported.
            if (value < 0) {
                value = actual;
            }
            if (actual != value || (value != 0 && value != kSolid)) {
                return Where(row, col) + (value == kSolid ? " should be solid" : " should be free");
            }
            for (int cx = col * kTileCells; cx < (col + 1) * kTileCells; ++cx) {
                expected[cx] = value;
            }
        }
        // Each cell row within the tile row must equal the same expected row, so a tile that is
        // solid only in part fails here even when its top-left cell was right.
        for (int cy = row * kTileCells; cy < (row + 1) * kTileCells; ++cy) {
            if (std::memcmp(game.grid[cy], expected, sizeof expected) != 0) {
                return "the cells of tile row " + std::to_string(row) +
                       " disagree with its tiles (a tile partly solid, or a cell beyond the "
                       "board set)";
            }
        }
    }
    static const std::int32_t kFree[kGridCells] = {};
    for (int cy = kBoardRows * kTileCells; cy < kGridCells; ++cy) {
        if (std::memcmp(game.grid[cy], kFree, sizeof kFree) != 0) {
            return "grid row " + std::to_string(cy) + " below the board is set";
        }
    }
    return {};
}

}  // namespace

std::string CheckGameInvariants() {
    // Keep CheckPositions and CheckPlacements ahead of CheckGrid, so that a bad bomb position or
    // placement is reported as itself and not as a puzzling grid error.
    for (std::string (*check)() :
         {CheckFlags, CheckPositions, CheckPlacements, CheckCounters, CheckGrid}) {
        std::string problem = check();
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}
