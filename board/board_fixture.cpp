// Board fixtures: a board drawn as text, for scripts and tests that need one exact layout.
// '#' pillar, 'B' brick, 'D' the brick that hides the door, '.' floor, '0'..'4' the start tile
// of that enemy slot.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "board/board_model.h"
#include "platform/inspect.h"

namespace {

// The same lattice that PlacePillars fills when a level is generated.
bool OnPillarLattice(int row, int col) {
    return row % 2 == 1 && col % 2 == 1;
}

std::string At(int col) {
    return " at column " + std::to_string(col);
}

}  // namespace

BoardShape BoardFixtureShape() {
    return {kBoardRows, kBoardColumns};
}

// Returns an empty string for a good board, otherwise a message for the first fault met, scanning
// rows from the top and each row from the left. badRow is the index of the faulty row, or -1 when
// the fault belongs to the whole board: a wrong number of rows or no door. LoadBoardFixture
// indexes the rows without checking them, so run this first.
std::string CheckBoardFixture(const std::vector<std::string>& rows, int* badRow) {
    *badRow = -1;
    if (rows.size() != kBoardRows) {
        return "a board has 13 rows, got " + std::to_string(rows.size());
    }
    int doors = 0;
    int bricks = 0;
    bool enemyGiven[kEnemySlots] = {};
    for (int row = 0; row < kBoardRows; ++row) {
        *badRow = row;
        const std::string& line = rows[row];
        if (line.size() != kBoardColumns) {
            return "a board row has 11 characters, got " + std::to_string(line.size());
        }
        for (int col = 0; col < kBoardColumns; ++col) {
            const char c = line[col];
            // Catches both mismatches at once: a '#' off the lattice and anything else on it. Row
            // 1, column 1 must be '#'; row 1, column 2 must not be.
            if (OnPillarLattice(row, col) != (c == '#')) {
                return OnPillarLattice(row, col)
                           ? "a pillar '#' belongs" + At(col) + ", got '" + std::string(1, c) + "'"
                           : "'#'" + At(col) + " is off the pillar lattice (odd rows, odd columns)";
            }
            if (c == 'B' || c == 'D') {
                // The door's brick shares the 30 brick entries, so a board with its door has room
                // for 29 'B' at most.
                if (++bricks > kBrickCount) {
                    return "more than 30 bricks (the door's included)" + At(col);
                }
                // The doors counter goes up for 'D' alone, because the left side of the && is
                // tested first.
                if (c == 'D' && ++doors > 1) {
                    return "a second door 'D'" + At(col);
                }
            } else if (c >= '0' && c < '0' + kEnemySlots) {
                if (enemyGiven[c - '0']) {
                    return "enemy " + std::string(1, c) + " starts twice" + At(col);
                }
                enemyGiven[c - '0'] = true;
            } else if (c != '#' && c != '.') {
                return "unknown board character '" + std::string(1, c) + "'" + At(col) +
                       " (# B D . 0-4)";
            }
        }
    }
    *badRow = -1;
    return doors == 0 ? "the board has no door 'D'" : "";
}

// Replaces the grid, pillar map, placements and enemy positions with the drawn board. The player,
// the bomb, the level number and the enemies' step and turn state keep their values, so a caller
// that depends on them sets them itself. Rows must have passed CheckBoardFixture.
void LoadBoardFixture(const std::vector<std::string>& rows) {
    std::fill(&game.grid[0][0],
              &game.grid[0][0] + static_cast<std::ptrdiff_t>(kGridCells) * kGridCells, 0);
    std::fill(std::begin(game.pillarMap), std::end(game.pillarMap), 0);
    std::fill(std::begin(game.placements), std::end(game.placements), 0);
    // Slots start out absent, and a digit in the text brings one in. MoveEnemy skips an enemy at
    // this x, and DrawEnemies skips it because its placements entry is 0.
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        game.enemyX[slot] = kDestroyedEnemyX;
        game.enemyY[slot] = 0;
    }
    int nextBrick = 0;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            const char c = rows[row][col];
            const int tile = TileNumberOf(row, col);
            if (c == '#') {
                game.pillarMap[kPillarMapWidth * row + col] = kSolid;
                MarkTileCells(row, col, kSolid);
            } else if (c == 'D') {
                game.placements[kDoorEntry] = tile;
                MarkTileCells(row, col, kSolid);
            } else if (c == 'B') {
                // Entry 5 is reserved for the door wherever 'D' stands in the text. The first five
                // 'B' take entries 0 to 4 and the sixth takes 6, so 29 of them end exactly at
                // entry 29.
                if (nextBrick == kDoorEntry) {
                    ++nextBrick;
                }
                game.placements[nextBrick++] = tile;
                MarkTileCells(row, col, kSolid);
            } else if (c >= '0' && c < '0' + kEnemySlots) {
                const int slot = c - '0';
                // The tile number doubles as the alive marker, and it is nonzero because numbering
                // starts at 1. The tile's grid cells stay free, unlike those of a brick.
                game.placements[kEnemyEntry + slot] = tile;
                game.enemyX[slot] = col * kTileSize;
                game.enemyY[slot] = row * kTileSize;
            }
        }
    }
}
