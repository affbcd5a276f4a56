/*
 * Runs the fuse of a single bomb. LayBomb fixes its place and starts the timer; BombTick counts
 * the blinks, then hands over to DrawExplosion and, one tick later, ClearExplosion, which stops
 * the timer and allows the next bomb.
 */
#include "bombs/bomb.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "bombs/explosion.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

constexpr unsigned kFusePeriodMs = 125;
constexpr int kFuseBlinks = 10;

// The nearest multiple of 20 below or above; a remainder of exactly 10 rounds up.
int SnapToTile(int v) {
    // A player at 47 gives 40, one at 50 gives 60.
    const int m = v % kTileSize;
    return m < kTileSize / 2 ? v - m : v - m + kTileSize;
}

}  // namespace

void LayBomb() {
    if (game.bombReady != 1) {
        return;
    }
    game.bombReady = 0;
    game.fuseCount = 0;
    SetTimer(game.hwndMain, game.fuseTimerId, kFusePeriodMs, nullptr);
    game.bombX = SnapToTile(game.playerX);
    game.bombY = SnapToTile(game.playerY);
}

void BombTick() {
    game.bombReady = 0;
    if (game.playerDying == 1 || game.gameOver == 1) {
        return;
    }
    // Tested before the count goes up: ticks 1 to 10 blink, tick 11 finds 10 and explodes
    // (nominally 1375 ms after laying), and tick 12 finds 11 and clears.
    if (game.fuseCount == kFuseBlinks) {
        game.fuseCount = kFuseBlinks + 1;
        DrawExplosion();
        return;
    }
    if (game.fuseCount > kFuseBlinks) {
        game.fuseCount = 0;
        ClearExplosion();
        return;
    }
    ++game.fuseCount;
    // Written again on every tick: nobody walks onto a burning bomb.
    MarkTileCells(game.bombY / kTileSize, game.bombX / kTileSize, kSolid);
    if (game.fuseBlink == 1) {
        BlitSprite(IDB_BOMB_SMALL, game.bombX, game.bombY, kTileSize, kTileSize);
        game.fuseBlink = 0;
    } else {
        BlitSprite(IDB_BOMB_LARGE, game.bombX, game.bombY, kTileSize, kTileSize);
        game.fuseBlink = 1;
    }
}
