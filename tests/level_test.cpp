// Building a level: the pillar lattice, the draw-and-shift rule of the placements, the bricks
// in the collision grid and the enemies' start positions.
#include "board/level.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "board/board_model.h"

namespace {

// A random source for GenerateLevel that gives the scripted values first, then counts
// 0, 1, 2 ... so that every level can be completed.
std::vector<std::uint32_t> gScript;
// Index of the next scripted value. Once it reaches the script's size, the counter takes over.
std::size_t gScriptNext = 0;
std::uint32_t gCounter = 0;

std::uint32_t ScriptedRandom() {
    if (gScriptNext < gScript.size()) {
        return gScript[gScriptNext++];
    }
    return gCounter++;
}

// Rewinds the position and the counter along with the script, so every case starts from the same
// state. The source stays installed in gLevelRandom until TearDown puts Random back.
void UseScript(std::vector<std::uint32_t> script) {
    gScript = std::move(script);
    gScriptNext = 0;
    gCounter = 0;
    gLevelRandom = ScriptedRandom;
}

// Rows and columns count from 0 here, so the first pillar is (1, 1), tile 13, and the last is (11,
// 9), tile 131.
bool IsPillarTile(int row, int col) {
    return row % 2 == 1 && col % 2 == 1;
}

// (row, col) of tile n, worked out apart from the board model's own conversion.
Tile ExpectedTile(int n) {
    // Tiles count from 1 along rows of 11, hence the subtraction: tile 22 is (1, 10), where 22 %
    // 11 alone would give column 0.
    return {(n - 1) / 11, (n - 1) % 11};
}

// The grid a level must leave: solid on the 30 pillar tiles and on the tiles of entries
// 0..29, free everywhere else, the cells beyond the board included.
void ExpectGridMatchesBoard() {
    bool solidTile[kBoardRows][kBoardColumns] = {};
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            solidTile[row][col] = IsPillarTile(row, col);
        }
    }
    for (int i = 0; i < kBrickCount; ++i) {
        // The entry indexes the array unchecked, so ExpectLevelInvariants tests the range of every
        // entry before it calls this function.
        const Tile tile = ExpectedTile(game.placements[i]);
        solidTile[tile.row][tile.col] = true;
    }
    for (int cy = 0; cy < kGridCells; ++cy) {
        for (int cx = 0; cx < kGridCells; ++cx) {
            const int row = cy / 10;
            const int col = cx / 10;
            // The grid reaches past the board, so the bounds must be tested before solidTile is
            // read. A tile is 10 cells wide: cell column 25 belongs to board column 2.
            const bool solid = row < kBoardRows && col < kBoardColumns && solidTile[row][col];
            ASSERT_EQ(game.grid[cy][cx], solid ? kSolid : 0) << "cell " << cy << "," << cx;
        }
    }
}

void ExpectLevelInvariants() {
    std::set<int> distinct;
    for (int i = 0; i < kPlacementCount; ++i) {
        const int n = game.placements[i];
        SCOPED_TRACE(testing::Message() << "entry " << i << " = " << n);
        distinct.insert(n);
        ASSERT_GE(n, 4);
        // With the bound above, this keeps tiles 1, 2, 3 and 12 free: the top-left corner, its two
        // neighbours to the right and the one below.
        ASSERT_NE(n, 12);
        ASSERT_LE(n, 141);  // 142 and 143 are never drawn
        const Tile tile = ExpectedTile(n);
        ASSERT_FALSE(IsPillarTile(tile.row, tile.col));
    }
    // The set drops repeats, so a smaller size means that two entries share a tile.
    ASSERT_EQ(distinct.size(), static_cast<std::size_t>(kPlacementCount));
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        const Tile tile = ExpectedTile(game.placements[kEnemyEntry + slot]);
        ASSERT_EQ(game.enemyX[slot], tile.col * 20) << "slot " << slot;
        ASSERT_EQ(game.enemyY[slot], tile.row * 20) << "slot " << slot;
    }
    for (int row = 0; row < 15; ++row) {
        for (int col = 0; col < 15; ++col) {
            const bool pillar = row < kBoardRows && col < kBoardColumns && IsPillarTile(row, col);
            // The map has a stride of 15 although the board is narrower, so the surplus rows and
            // columns must hold 0.
            ASSERT_EQ(game.pillarMap[15 * row + col], pillar ? kSolid : 0) << row << "," << col;
        }
    }
    ExpectGridMatchesBoard();
}

class LevelTest : public ::testing::Test {
 protected:
    void SetUp() override { game = GameState{}; }
    // gLevelRandom is a global; left alone, a script would feed the levels of later tests.
    void TearDown() override { gLevelRandom = Random; }
};

TEST_F(LevelTest, EveryLevelKeepsTheBoardInvariants) {
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        game = GameState{};
        SeedRandom(seed);
        GenerateLevel();
        ExpectLevelInvariants();
        // A failed ASSERT leaves only the helper it stands in, so the loop has to stop itself at
        // the first bad seed.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(LevelTest, ARebuiltBoardKeepsNoBricksOfTheOldOne) {
    SeedRandom(7);
    GenerateLevel();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // The state is not reset between rounds, so bricks that ClearBoard missed would show up as
        // solid cells in the next check.
        ClearBoard();
        GenerateLevel();
        ExpectLevelInvariants();
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(LevelTest, ClearingEmptiesTheGridAndTheFirstThirtyFiveEntriesOnly) {
    SeedRandom(3);
    GenerateLevel();
    std::int32_t before[kPlacementCount];
    std::copy(std::begin(game.placements), std::end(game.placements), before);
    ClearBoard();
    for (int i = 0; i < kPlacementCount; ++i) {
        EXPECT_EQ(game.placements[i], i < 35 ? 0 : before[i]) << "entry " << i;
    }
    for (int cy = 0; cy < kGridCells; ++cy) {
        for (int cx = 0; cx < kGridCells; ++cx) {
            ASSERT_EQ(game.grid[cy][cx], 0) << cy << "," << cx;
        }
    }
    // The emptied grid holds no solid cell even for pillars, yet IsPillar must still know the
    // first and last of them.
    EXPECT_TRUE(IsPillar(1, 1));
    EXPECT_TRUE(IsPillar(11, 9));
}

// Only the leading entries are compared; the counter supplies the draws after the script.
struct DrawCase {
    const char* what;
    std::vector<std::uint32_t> script;
    std::vector<int> firstEntries;
};

TEST_F(LevelTest, DrawsAreShiftedOffPillarsAndRejectedAsTheRulesSay) {
    // A pillar draw moves on by 3, which never meets another pillar: columns 1 to 7 land on an
    // even column, and column 9 on the next row, which is even. Exclusions and repeats are judged
    // by the final tile, so 13 becomes 16 and is rejected if 16 is taken.
    const DrawCase kCases[] = {
        {"a pillar in column 9 moves to column 1 of the next row", {21}, {24}},
        {"a pillar in column 1 moves to column 4", {13}, {16}},
        {"the last pillar", {131}, {134}},
        {"column 10 is no pillar", {11, 22}, {11, 22}},
        {"each excluded value is rejected, the first draw too", {0, 1, 2, 3, 12, 5}, {5}},
        {"a draw is taken mod 142", {142 + 21, 142, 142 + 4}, {24, 4}},
        {"the whole unsigned range counts: 0xFFFFFFFF mod 142 is the pillar 79",
         {0xFFFFFFFFu, 0x80000005u},
         {82, 45}},
        {"a duplicate of entry 1 re-drawn as entry 0 is compared from the first entry on",
         {10, 20, 20, 10, 30},
         {10, 20, 30}},
        {"a shifted draw that repeats an entry is rejected", {16, 13, 40}, {16, 40}},
        {"a shifted draw that is free is kept", {24, 13}, {24, 16}},
    };
    for (const DrawCase& c : kCases) {
        SCOPED_TRACE(c.what);
        game = GameState{};
        UseScript(c.script);
        GenerateLevel();
        for (std::size_t i = 0; i < c.firstEntries.size(); ++i) {
            EXPECT_EQ(game.placements[i], c.firstEntries[i]) << "entry " << i;
        }
        ExpectLevelInvariants();
    }
}

TEST_F(LevelTest, EnemiesStartingInColumnTenStandAtXTwoHundred) {
    // Entries 0..30 take 31 tiles from 50 on, none a pillar or in column 10; then slots 0
    // and 1 draw tiles 11 and 22, and slot 2 the pillar 131, which moves on to 134.
    std::vector<std::uint32_t> script;
    // Multiples of 11 are the tiles of column 10. The 31 values kept run from 50 to 94, so each is
    // taken as drawn, and none collides with the enemy tiles scripted next.
    for (std::uint32_t v = 50; script.size() < 31; ++v) {
        const Tile tile = ExpectedTile(static_cast<int>(v));
        if (!IsPillarTile(tile.row, tile.col) && v % 11 != 0) {
            script.push_back(v);
        }
    }
    script.push_back(11);
    script.push_back(22);
    script.push_back(131);
    UseScript(script);
    GenerateLevel();
    // Column 10 times 20 pixels gives 200; tile 134 is (12, 1), hence 20 and 240 for slot 2.
    EXPECT_EQ(game.enemyX[0], 200);
    EXPECT_EQ(game.enemyY[0], 0);
    EXPECT_EQ(game.enemyX[1], 200);
    EXPECT_EQ(game.enemyY[1], 20);
    EXPECT_EQ(game.enemyX[2], 20);
    EXPECT_EQ(game.enemyY[2], 240);
    ExpectLevelInvariants();
}

}  // namespace
