/*
 * Decides how many enemy slots the level plays and draws those still alive; ApplyBlast uses the
 * same count, so slots beyond it are neither drawn nor hit.
 */
#include "enemies/enemy_drawing.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

int EnemySlotCount() {
    if (game.level == 2) {
        return 4;
    }
    if (game.level == 3) {
        return 5;
    }
    return 3;
}

void DrawEnemies() {
    const int count = EnemySlotCount();
    for (int slot = 0; slot < count; ++slot) {
        if (game.placements[kEnemyEntry + slot] != 0) {
            BlitSprite(IDB_ENEMY, game.enemyX[slot], game.enemyY[slot], 20, 20);
        }
    }
}
