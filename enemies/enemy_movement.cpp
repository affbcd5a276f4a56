#include "enemies/enemy_movement.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

constexpr int kStepWrap = 32000;
constexpr int kTurnEvery = 10;
// Outside the window: an enemy that does not move erases nothing.
constexpr int kNowhere = 400;

// A probe is blocked when the grid cell under the pixel is solid; off the grid it is free.
bool Blocked(int x, int y) {
    const GridCell cell = GridCellOf(x, y);
    return IsSolid(cell.cy, cell.cx);
}

// The up probes look 4 px above the sprite, the other three just beyond its edge.
bool RightFree(int x, int y) {
    return !Blocked(x + 20, y) && !Blocked(x + 20, y + 18);
}

bool LeftFree(int x, int y) {
    return !Blocked(x - 2, y) && !Blocked(x - 2, y + 18);
}

bool UpFree(int x, int y) {
    return !Blocked(x, y - 4) && !Blocked(x + 18, y - 4);
}

bool DownFree(int x, int y) {
    return !Blocked(x, y + 20) && !Blocked(x + 18, y + 20);
}

struct Erase {
    int x = kNowhere;
    int y = kNowhere;
};

// After a turn forced by a block, mode 0 follows the last sense taken; mode 1 starts with 1.
int SenseAfterBlock(int slot) {
    return game.enemyTurnMode[slot] == 0 && game.enemyLastSense[slot] == 1 ? 0 : 1;
}

// False when blocked both ways: the enemy turns vertical and takes its vertical step too.
bool StepHorizontally(int slot, Erase& erase) {
    int& x = game.enemyX[slot];
    const int y = game.enemyY[slot];
    ++game.enemyStepCount[slot];
    if (game.enemySense[slot] == 1 && RightFree(x, y)) {
        if (game.enemyTurnMode[slot] == 0) {
            game.enemyLastSense[slot] = 0;
        }
        erase = {x, y};
        if (x + 2 < game.clientRect.right - 40) {
            x += 2;
        } else {
            game.enemySense[slot] = 0;
        }
        return true;
    }
    if (LeftFree(x, y)) {
        if (game.enemyTurnMode[slot] == 0) {
            game.enemyLastSense[slot] = 1;
        }
        erase = {x, y};
        game.enemySense[slot] = 0;
        if (x - 2 > 0) {
            x -= 2;
        } else {
            game.enemySense[slot] = 1;
        }
        return true;
    }
    game.enemyVertical[slot] = 1;
    game.enemySense[slot] = SenseAfterBlock(slot);
    return false;
}

void StepVertically(int slot, Erase& erase) {
    const int x = game.enemyX[slot];
    int& y = game.enemyY[slot];
    ++game.enemyStepCount[slot];
    if (game.enemySense[slot] == 1 && UpFree(x, y)) {
        if (game.enemyTurnMode[slot] == 0) {
            game.enemyLastSense[slot] = 0;
        }
        erase = {x, y};
        if (y - 2 > 0) {
            y -= 2;
        } else {
            game.enemySense[slot] = 0;
        }
        return;
    }
    if (DownFree(x, y)) {
        if (game.enemyTurnMode[slot] == 0) {
            game.enemyLastSense[slot] = 1;
        }
        erase = {x, y};
        game.enemySense[slot] = 0;
        if (y + 2 < game.clientRect.bottom - 54) {
            y += 2;
        } else {
            game.enemySense[slot] = 1;
        }
        return;
    }
    // Blocked: back to horizontal for the next call, without moving now.
    game.enemySense[slot] = SenseAfterBlock(slot);
    game.enemyVertical[slot] = 0;
}

}  // namespace

void MoveEnemy(int slot) {
    if (game.playerDying == 1 || game.gameOver == 1) {
        return;
    }
    if (game.enemyX[slot] != kDestroyedEnemyX) {
        Erase erase;
        // Mode 0 turns by count, on the count the call starts with.
        if (game.enemyTurnMode[slot] == 0 && game.enemyStepCount[slot] % kTurnEvery == 0) {
            game.enemyVertical[slot] = game.enemyVertical[slot] == 0 ? 1 : 0;
        }
        const bool vertical = game.enemyVertical[slot] != 0 || !StepHorizontally(slot, erase);
        if (vertical) {
            StepVertically(slot, erase);
        }
        BlitSprite(IDB_FLOOR, erase.x, erase.y, 20, 20);
        BlitSprite(IDB_ENEMY, game.enemyX[slot], game.enemyY[slot], 20, 20);
    }
    if (game.enemyStepCount[slot] == kStepWrap) {
        game.enemyStepCount[slot] = 0;
    }
}
