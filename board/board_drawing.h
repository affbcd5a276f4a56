// Whole screens and the still parts of the game screen.
#pragma once

#include "platform/types.h"

// title != 0: the title picture; title = 0: the game screen without player and enemies.
void ShowScreen(int title);
// The 30 pillars, the right border column and the panel label.
void DrawPillarsAndBorder();
// The bricks of placements[0..29]; records the door's position from placements[5].
void DrawBricks();
// The six buttons of the control pad.
void DrawControlPad();
