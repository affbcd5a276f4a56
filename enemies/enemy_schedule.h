// The two timers that drive the enemies: each step message moves one enemy, or two or three on
// the higher levels, in a fixed rotation; each turn tick re-draws one of the first three
// enemies' turn modes at random and, every ninth tick, counts one unit of elapsed time.
#pragma once

// One WM_ENEMY_STEP.
void StepEnemies();
// One tick of the turn timer.
void TurnTick();
