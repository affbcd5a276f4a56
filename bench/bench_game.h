// What the benchmarks share: the game's main window opened on a fresh platform, as a player's
// start leaves it, and the messages that are ready handed to their windows.
#pragma once

#include <cstdint>

// Forgets the platform and the game's record, seeds the random generator, then creates the
// main window (which builds the first level from it) and dispatches its first paint.
void OpenGameWindow(std::uint64_t seed = 0);
// Sends every message that is ready now to its window.
void DispatchReady();
