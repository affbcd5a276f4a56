/*
 * Builds a random board in the shared game state. Pillars come first because each draw consults
 * the pillar map; then the placements are drawn one by one, and the enemies' pixel positions are
 * derived from theirs. Call ClearBoard beforehand, since GenerateLevel adds solid cells but frees
 * none.
 */
#include "board/level.h"

#include "app/game_state.h"
#include "board/board_model.h"

std::uint32_t (*gLevelRandom)() = Random;

namespace {

constexpr int kClearedEntries = 35;
constexpr std::uint32_t kDrawRange = 142;
constexpr int kPillarShift = 3;
// No tile, the player's start tile (0, 0), its neighbours (0, 1) and (1, 0), and (0, 2).
constexpr int kExcludedValues[] = {0, 1, 2, 3, 12};

// A draw that hits a pillar moves on three tiles: 13 (row 1, column 1) becomes 16 (column 4), and
// 21 (column 9) wraps to 24 on row 2. Neither an even column nor an even row holds a pillar, so
// the result is never one.
int DrawPlacement() {
    int v = static_cast<int>(gLevelRandom() % kDrawRange);
    if (v >= 1) {
        const Tile tile = TileRowCol(v);
        if (IsPillar(tile.row, tile.col)) {
            v += kPillarShift;
        }
    }
    return v;
}

bool IsRejected(int v, int entriesTaken) {
    for (int excluded : kExcludedValues) {
        if (v == excluded) {
            return true;
        }
    }
    // Compares with the entries already filled in this run, so leftovers further on cannot cause a
    // rejection.
    for (int j = 0; j < entriesTaken; ++j) {
        if (game.placements[j] == v) {
            return true;
        }
    }
    return false;
}

void PlacePillars() {
    for (int row = 1; row < kBoardRows; row += 2) {
        for (int col = 1; col < kBoardColumns; col += 2) {
            game.pillarMap[kPillarMapWidth * row + col] = kSolid;
            MarkTileCells(row, col, kSolid);
        }
    }
}

}  // namespace

void ClearBoard() {
    for (int i = 0; i < kClearedEntries; ++i) {
        game.placements[i] = 0;
    }
    for (auto& row : game.grid) {
        for (auto& cell : row) {
            cell = 0;
        }
    }
}

void GenerateLevel() {
    PlacePillars();
    for (int i = 0; i < kPlacementCount; ++i) {
        int v = DrawPlacement();
        while (IsRejected(v, i)) {
            v = DrawPlacement();
        }
        game.placements[i] = v;
        if (i < kBrickCount) {
            const Tile tile = TileRowCol(v);
            MarkTileCells(tile.row, tile.col, kSolid);
        }
    }
    // Positions are set for every slot, whatever the level; EnemySlotCount decides which are in
    // play.
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        const PixelPos start = TilePixel(game.placements[kEnemyEntry + slot]);
        game.enemyX[slot] = start.x;
        game.enemyY[slot] = start.y;
    }
}
