// The board: 13 rows x 11 columns of 20-pixel tiles, named by 1-based tile numbers
// n = row * 11 + col + 1, over a collision grid of 2 x 2-pixel cells and a pillar map.
#pragma once

constexpr int kBoardRows = 13;
constexpr int kBoardColumns = 11;
constexpr int kTileSize = 20;
constexpr int kPillarMapWidth = 15;  // pillarMap[15 * row + col]
constexpr int kTileCells = 10;       // a tile is kTileCells x kTileCells grid cells
constexpr int kSolid = 2;
constexpr int kDoorEntry = 5;
constexpr int kBrickCount = 30;
constexpr int kEnemyEntry = 31;         // placements[31 + slot] is an enemy's alive marker
constexpr int kDestroyedEnemyX = 1000;  // enemyX of a destroyed (or absent) enemy

struct Tile {
    int row;
    int col;
};
struct PixelPos {
    int x;
    int y;
};
struct GridCell {
    int cy;
    int cx;
};

int TileNumberOf(int row, int col);
Tile TileRowCol(int n);  // multiples of 11 are column 10 of the row above
PixelPos TilePixel(int n);
int TileNumberAtPixel(int x, int y);  // (x, y) on the tile
GridCell GridCellOf(int x, int y);    // the cell under pixel (x, y), halved rounding down
bool IsSolid(int cy, int cx);         // cells outside the grid are free
bool IsPillar(int row, int col);      // an index outside the map: no pillar
bool HoldsBrick(int n);               // some entry of placements[0..29] is n; 0 is no tile
void MarkTileCells(int row, int col, int value);
