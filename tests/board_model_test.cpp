// The board's tile numbers, pixel and cell conversions and probes.
#include "board/board_model.h"

#include <gtest/gtest.h>

#include "app/game_state.h"

namespace {

// Checks the pure lookups that translate between tile numbers, rows and columns, pixels and grid
// cells, and the probes that read the board arrays. The fixture holds nothing of its own: each
// test writes straight into the global game state, calls the board functions and compares their
// answers. No window or timer is involved, so the tests do not depend on one another's order.
class BoardModelTest : public ::testing::Test {
 protected:
    // The state is global and outlives a test, so it is replaced here; the tests count on cells
    // and entries they do not write being 0.
    void SetUp() override { game = GameState{}; }
};

// x and y are the tile's top left pixel, 20 per column and row: tile 23 is row 2, column 0, so (0,
// 40).
struct TileCase {
    int n;
    int row;
    int col;
    int x;
    int y;
};

// Column 10 holds the multiples of 11, on the row above their quotient.
constexpr TileCase kTileCases[] = {
    {1, 0, 0, 0, 0},         {2, 0, 1, 20, 0},     {10, 0, 9, 180, 0},     {11, 0, 10, 200, 0},
    {12, 1, 0, 0, 20},       {21, 1, 9, 180, 20},  {22, 1, 10, 200, 20},   {23, 2, 0, 0, 40},
    {132, 11, 10, 200, 220}, {133, 12, 0, 0, 240}, {142, 12, 9, 180, 240}, {143, 12, 10, 200, 240},
};

TEST_F(BoardModelTest, TileNumbersConvertAcrossTheColumnTenBoundary) {
    for (const TileCase& c : kTileCases) {
        SCOPED_TRACE(c.n);
        const Tile tile = TileRowCol(c.n);
        EXPECT_EQ(tile.row, c.row);
        EXPECT_EQ(tile.col, c.col);
        const PixelPos pixel = TilePixel(c.n);
        EXPECT_EQ(pixel.x, c.x);
        EXPECT_EQ(pixel.y, c.y);
        EXPECT_EQ(TileNumberOf(c.row, c.col), c.n);
        // Any pixel of the tile names it, its far corner included.
        EXPECT_EQ(TileNumberAtPixel(c.x, c.y), c.n);
        EXPECT_EQ(TileNumberAtPixel(c.x + 19, c.y + 19), c.n);
    }
}

TEST_F(BoardModelTest, EveryTileNumberNamesOneTileOfTheBoard) {
    bool seen[kBoardRows][kBoardColumns] = {};
    for (int n = 1; n <= kBoardRows * kBoardColumns; ++n) {
        SCOPED_TRACE(n);
        const Tile tile = TileRowCol(n);
        ASSERT_GE(tile.row, 0);
        ASSERT_LT(tile.row, kBoardRows);
        ASSERT_GE(tile.col, 0);
        ASSERT_LT(tile.col, kBoardColumns);
        // No number may repeat a tile; as there are as many numbers as tiles, every tile is then
        // named too. The range asserts come first because row and column index this array.
        EXPECT_FALSE(seen[tile.row][tile.col]);
        seen[tile.row][tile.col] = true;
        EXPECT_EQ(TileNumberOf(tile.row, tile.col), n);
    }
}

TEST_F(BoardModelTest, GridCellsHalvePixelsRoundingDown) {
    struct Case {
        // Pixels are given x first, cells row first: (3, 5) gives cy 2, cx 1.
        int x, y, cy, cx;
    };
    // The negative cases tell rounding down from C++ division, which would turn -1 / 2 into 0, a
    // cell inside the grid.
    constexpr Case kCases[] = {
        {0, 0, 0, 0},         {1, 1, 0, 0},   {3, 5, 2, 1},
        {219, 259, 129, 109}, {-2, 0, 0, -1}, {-1, -1, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const GridCell cell = GridCellOf(c.x, c.y);
        EXPECT_EQ(cell.cy, c.cy);
        EXPECT_EQ(cell.cx, c.cx);
    }
}

TEST_F(BoardModelTest, CellsOutsideTheGridAreFreeEvenWhenAllInsideAreSolid) {
    // With every cell solid, a free answer can come from the bounds check alone.
    for (auto& row : game.grid) {
        for (auto& cell : row) {
            cell = kSolid;
        }
    }
    EXPECT_TRUE(IsSolid(0, 0));
    EXPECT_TRUE(IsSolid(kGridCells - 1, kGridCells - 1));
    const GridCell outside[] = {{-1, 0},         {0, -1}, {-1, -1}, {kGridCells, 0},
                                {0, kGridCells}, {5, -1}, {-1, 5}};
    for (const GridCell& cell : outside) {
        SCOPED_TRACE(testing::Message() << cell.cy << "," << cell.cx);
        EXPECT_FALSE(IsSolid(cell.cy, cell.cx));
    }
}

TEST_F(BoardModelTest, OnlyTheValueTwoIsSolid) {
    game.grid[4][7] = 1;
    game.grid[4][8] = kSolid;
    game.grid[4][9] = 3;
    EXPECT_FALSE(IsSolid(4, 7));
    EXPECT_TRUE(IsSolid(4, 8));
    EXPECT_FALSE(IsSolid(4, 9));
}

TEST_F(BoardModelTest, PillarProbesReadTheMapByIndexAndNothingOutsideIt) {
    // Entries lie row by row, so this one is row 3, column 5.
    game.pillarMap[kPillarMapWidth * 3 + 5] = kSolid;
    game.pillarMap[0] = kSolid;
    game.pillarMap[kPillarMapSize - 1] = kSolid;
    EXPECT_TRUE(IsPillar(3, 5));
    EXPECT_TRUE(IsPillar(0, 0));
    EXPECT_TRUE(IsPillar(14, 14));
    EXPECT_FALSE(IsPillar(3, 4));
    EXPECT_FALSE(IsPillar(13, 5));  // one row below the board
    EXPECT_FALSE(IsPillar(3, 11));  // one column right of it
    EXPECT_FALSE(IsPillar(-1, 0));
    EXPECT_FALSE(IsPillar(0, -1));
    EXPECT_FALSE(IsPillar(15, 0));
}

TEST_F(BoardModelTest, OnlyTheFirstThirtyEntriesAreBricks) {
    // 29 and 30 straddle the limit. The unwritten entries stay 0, so a bare search for tile 0
    // would find one.
    game.placements[0] = 40;
    game.placements[29] = 41;
    game.placements[30] = 42;
    game.placements[31] = 43;
    game.placements[39] = 44;
    EXPECT_TRUE(HoldsBrick(40));
    EXPECT_TRUE(HoldsBrick(41));
    EXPECT_FALSE(HoldsBrick(42));
    EXPECT_FALSE(HoldsBrick(43));
    EXPECT_FALSE(HoldsBrick(44));
    // Blasted entries are 0, which names no tile.
    EXPECT_FALSE(HoldsBrick(0));
}

TEST_F(BoardModelTest, MarkingATileSetsExactlyItsTenByTenCells) {
    MarkTileCells(12, 10, kSolid);
    MarkTileCells(0, 0, kSolid);
    // Marking with 0 must undo the whole tile, or the loop below meets solid cells.
    MarkTileCells(0, 0, 0);
    for (int cy = 0; cy < kGridCells; ++cy) {
        for (int cx = 0; cx < kGridCells; ++cx) {
            // Ten cells per tile: row 12 starts at cell 120, column 10 at cell 100.
            const bool inTile = cy >= 120 && cy <= 129 && cx >= 100 && cx <= 109;
            ASSERT_EQ(game.grid[cy][cx], inTile ? kSolid : 0) << cy << "," << cx;
        }
    }
}

}  // namespace
