// The end of a level: with the enemies of slots 0 to 2 destroyed and the player standing on
// the uncovered door, the congratulation picture, the zooming continue prompt (which also
// speeds the enemies up), and its answers: YES to the next level by way of the title, NO out.
#pragma once

// Run at the end of every panel redraw; taps (700, 700) when the level is complete.
void CheckLevelComplete();
// The tap (700, 700): the congratulation picture and the continue prompt.
void CompleteLevel();
void PlayContinuePrompt();
// A tap on the continue prompt.
void TapContinuePrompt(int x, int y);
