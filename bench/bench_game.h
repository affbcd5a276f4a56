// What the benchmarks share: the game's main window opened on a fresh platform, as a player's
// start leaves it, and the messages that are ready handed to their windows.
#pragma once

// Forgets the platform and the game's record, then creates the main window (which builds the
// first level) and dispatches its first paint.
void OpenGameWindow();
// Sends every message that is ready now to its window.
void DispatchReady();
