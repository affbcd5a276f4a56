// The headless runner: plays the program with no window, on the logical clock, fed by a
// scenario script (platform/toolkit/script.h). How the tests play the game, how a bug is reproduced
// and how a recorded game is replayed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/toolkit/script.h"

struct PlayOutputs {
    std::optional<std::uint64_t> seed;  // overrides the script's seed
    std::string screenshot;             // written at the end when not empty
    std::string dumpState;
    bool quiet = false;  // RunHeadless: no summary line for a run that writes no file
};

struct PlayResult {
    int status = 0;              // 0 all expectations held, 1 one failed, 2 a file problem
    std::string message;         // the one line to show when status is not 0
    std::uint64_t gameMs = 0;    // the logical clock when the run ended
    bool endedByItself = false;  // the program ended before the script did
};

// Plays a parsed script against a program entry (the game's WinMain, or a test's own) on a
// fresh platform. The script is the player's while it plays: moved in, it is not copied.
PlayResult PlayScript(Script script, const ScriptWorld& world, const PlayOutputs& outputs,
                      int (*program)());

// fuselark --headless: loads the script, plays it against the game and returns the process's
// exit status, with any message on stderr. A run that writes no file says on stdout how much
// game time it played and how it ended, unless quiet.
int RunHeadless(const std::string& scriptPath, const PlayOutputs& outputs);
