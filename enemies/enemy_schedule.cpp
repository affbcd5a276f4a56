#include "enemies/enemy_schedule.h"

#include "app/game_state.h"
#include "enemies/enemy_movement.h"
#include "flow/hud.h"

namespace {

constexpr int kTurnTicksPerTimeUnit = 9;

bool LevelTwoOrThree() {
    return game.level == 2 || game.level == 3;
}

}  // namespace

// Slots 0, 1 and 2 step once in three messages; slot 3 steps with slot 2 (levels 2 and 3),
// slot 4 in every message (level 3).
void StepEnemies() {
    if (game.enemyPhase == 1) {
        MoveEnemy(0);
        game.enemyPhase = 2;
    } else if (game.enemyPhase == 2) {
        MoveEnemy(1);
        game.enemyPhase = 3;
    } else if (game.enemyPhase == 3) {
        MoveEnemy(2);
        game.enemyPhase = LevelTwoOrThree() ? 4 : 1;
    }
    if (LevelTwoOrThree() && game.enemyPhase == 4) {
        MoveEnemy(3);
        game.enemyPhase = game.level == 3 ? 5 : 1;
    }
    if (game.level == 3) {
        MoveEnemy(4);
        if (game.enemyPhase == 5) {
            game.enemyPhase = 1;
        }
    }
}

void TurnTick() {
    if (game.turnIndex >= 0 && game.turnIndex <= 2) {
        game.enemyTurnMode[game.turnIndex] = static_cast<int>(Random() & 1);
        game.turnIndex = static_cast<std::int16_t>(game.turnIndex == 2 ? 0 : game.turnIndex + 1);
        ++game.timeSubTicks;
    }
    // The panel shows the time before this tick's unit is added, and its limit sees it so.
    if (game.timeSubTicks >= kTurnTicksPerTimeUnit && game.titleDrawn == 1) {
        DrawHud();
        game.timeSubTicks = 0;
        ++game.elapsedTime;
    }
}
