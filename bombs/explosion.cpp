/*
 * Draws the bomb's cross and, one fuse tick later, takes it away. Both steps find their tiles
 * through ArmExists from the bomb's position, so that position must not change in between. Drawing
 * leaves bricks and grid as they are, though it records an uncovered door; clearing removes the
 * bricks, frees the cells and then applies the blast to player and enemies.
 */
#include "bombs/explosion.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "bombs/blast.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

struct Arm {
    int dRow;
    int dCol;
    int sprite;
};

constexpr Arm kLeftArm = {0, -1, IDB_BLAST_LEFT};
constexpr Arm kRightArm = {0, 1, IDB_BLAST_RIGHT};
constexpr Arm kBelowArm = {1, 0, IDB_BLAST_DOWN};
constexpr Arm kAboveArm = {-1, 0, IDB_BLAST_UP};

// The explosion draws its arms in one order and clears them in another.
constexpr const Arm* kDrawOrder[] = {&kLeftArm, &kRightArm, &kBelowArm, &kAboveArm};
constexpr const Arm* kClearOrder[] = {&kRightArm, &kLeftArm, &kAboveArm, &kBelowArm};

Tile BombTile() {
    return {game.bombY / kTileSize, game.bombX / kTileSize};
}

// An arm stops at the edge of the board (it never wraps into the next row) and at a pillar.
bool ArmExists(const Arm& arm, Tile* at) {
    const Tile bomb = BombTile();
    *at = {bomb.row + arm.dRow, bomb.col + arm.dCol};
    // These bounds must come before IsPillar, which checks just the combined index: left of row 1,
    // column 0 it would look up an entry of row 0.
    if (at->row < 0 || at->row >= kBoardRows || at->col < 0 || at->col >= kBoardColumns) {
        return false;
    }
    return !IsPillar(at->row, at->col);
}

bool IsDoorTile(const Tile& tile) {
    return TileNumberOf(tile.row, tile.col) == game.placements[kDoorEntry];
}

void DrawTile(int sprite, const Tile& tile) {
    BlitSprite(sprite, tile.col * kTileSize, tile.row * kTileSize, kTileSize, kTileSize);
}

// The door's entry stays: its brick is never taken off the list.
void RemoveBrick(int n) {
    // The search ends before the enemy entries, so an alive marker holding the same tile number
    // survives. Brick entries are distinct, so the first match is enough.
    for (int i = 0; i < kBrickCount; ++i) {
        if (i != kDoorEntry && game.placements[i] == n) {
            game.placements[i] = 0;
            return;
        }
    }
}

}  // namespace

void DrawExplosion() {
    if (game.playerDying == 1 || game.gameOver == 1) {
        return;
    }
    DrawTile(IDB_BLAST_CENTRE, BombTile());
    for (const Arm* arm : kDrawOrder) {
        Tile tile;
        if (!ArmExists(*arm, &tile)) {
            continue;
        }
        // The door's entry is never cleared, so a later explosion that reaches an uncovered door
        // draws the door again instead of an arm.
        if (IsDoorTile(tile)) {
            game.doorRevealed = 1;
            game.doorX = static_cast<std::int16_t>(tile.col * kTileSize);
            game.doorY = static_cast<std::int16_t>(tile.row * kTileSize);
            DrawTile(IDB_DOOR, tile);
        } else {
            DrawTile(arm->sprite, tile);
        }
    }
}

void ClearExplosion() {
    KillTimer(game.hwndMain, game.fuseTimerId);
    if (game.playerDying == 1 || game.gameOver == 1) {
        return;
    }
    const Tile bomb = BombTile();
    DrawTile(IDB_FLOOR, bomb);
    for (const Arm* arm : kClearOrder) {
        Tile tile;
        if (!ArmExists(*arm, &tile)) {
            continue;
        }
        // The door keeps its picture, but its cells are freed below like those of the other arms,
        // so the tile can be walked on.
        if (!IsDoorTile(tile)) {
            DrawTile(IDB_FLOOR, tile);
        }
        RemoveBrick(TileNumberOf(tile.row, tile.col));
        MarkTileCells(tile.row, tile.col, 0);
    }
    // The fuse ticks made the bomb's own tile solid; without this it would stay blocked.
    MarkTileCells(bomb.row, bomb.col, 0);
    ApplyBlast();
    // Reached even when the blast caught the player, because ApplyBlast then just returns early.
    game.bombReady = 1;
}
