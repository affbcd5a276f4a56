// The panel's time and score, the time limit and the time-over message.
#pragma once

void DrawHud();
void ShowTimeOver();
