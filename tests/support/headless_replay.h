// Recordings made by the window's loop, played again by the headless runner, for tests that
// compare where the two end.
#pragma once

#include <string>
#include <vector>

// The script's text played headless from a fresh game: the game's record as JSON at its end.
// A script the runner refuses, or one that fails, is a test failure.
std::string HeadlessDump(const std::string& text, const char* name);

// A board fixture as the script's lines that load it ("board" and its rows).
std::string BoardLines(const std::vector<std::string>& rows);
