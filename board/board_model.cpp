/*
 * Converts between tile numbers, rows and columns, pixels and grid cells, and reads or marks the
 * shared board state. Numbering tiles from 1 leaves 0 free to mean an empty placements entry.
 */
#include "board/board_model.h"

#include "app/game_state.h"

int TileNumberOf(int row, int col) {
    return row * kBoardColumns + col + 1;
}

Tile TileRowCol(int n) {
    const int quotient = n / kBoardColumns;
    const int remainder = n % kBoardColumns;
    // Tile 22 gives quotient 2, remainder 0 and so row 1, column 10; tile 23 gives row 2, column
    // 0.
    if (remainder == 0) {
        return {quotient - 1, kBoardColumns - 1};
    }
    return {quotient, remainder - 1};
}

PixelPos TilePixel(int n) {
    const Tile tile = TileRowCol(n);
    return {tile.col * kTileSize, tile.row * kTileSize};
}

int TileNumberAtPixel(int x, int y) {
    return TileNumberOf(y / kTileSize, x / kTileSize);
}

// Plain division rounds towards zero and would put pixel -1 in cell 0, on the board. Here it lands
// in cell -1, which IsSolid reports as free.
static int HalveDown(int v) {
    return v >= 0 ? v / 2 : (v - 1) / 2;
}

GridCell GridCellOf(int x, int y) {
    return {HalveDown(y), HalveDown(x)};
}

bool IsSolid(int cy, int cx) {
    if (cy < 0 || cy >= kGridCells || cx < 0 || cx >= kGridCells) {
        return false;
    }
    return game.grid[cy][cx] == kSolid;
}

bool IsPillar(int row, int col) {
    // The range check covers the combined index alone: row 1, column -1 gives 14, an entry of row
    // 0. Callers check the column themselves.
    const int index = kPillarMapWidth * row + col;
    if (index < 0 || index >= kPillarMapSize) {
        return false;
    }
    return game.pillarMap[index] == kSolid;
}

bool HoldsBrick(int n) {
    if (n == 0) {
        return false;
    }
    for (int i = 0; i < kBrickCount; ++i) {
        if (game.placements[i] == n) {
            return true;
        }
    }
    return false;
}

void MarkTileCells(int row, int col, int value) {
    for (int cy = row * kTileCells; cy < (row + 1) * kTileCells; ++cy) {
        for (int cx = col * kTileCells; cx < (col + 1) * kTileCells; ++cx) {
            if (cy >= 0 && cy < kGridCells && cx >= 0 && cx < kGridCells) {
                game.grid[cy][cx] = value;
            }
        }
    }
}
