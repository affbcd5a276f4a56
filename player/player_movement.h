// Walking: a press on a direction button (or key) looks at the two cells just beyond the
// player's leading corners, slides it round a corner in its way if it can, and starts the
// direction's 20 ms walk timer; every tick then takes one 2-pixel step while the way is free.
#pragma once

// Directions are numbered like their walk timers.
constexpr int kMoveUp = 1;
constexpr int kMoveDown = 2;
constexpr int kMoveRight = 3;
constexpr int kMoveLeft = 4;

void StartMoveLeft();
void StartMoveRight();
void StartMoveUp();
void StartMoveDown();
// A tick of walk timer `direction`: the bound test, then a step and a redraw.
void MovementTick(int direction);
// One 2-pixel step if both leading corners are free; any other direction does nothing.
void TryStep(int direction);
