// Whole screens and the still parts of the game screen.
#pragma once

void ShowScreen(int title);
void DrawPillarsAndBorder();
void DrawBricks();
void DrawControlPad();
