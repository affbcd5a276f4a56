// What the host asks of a desktop window edition (the Linux one on SDL, the Windows one on the
// system's own window): the options of the command line that concern the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DesktopOptions {
    std::optional<std::uint64_t> seed;  // else a replay's seed, else the clock
    int scale = 0;                      // 0 picks the largest that fits
    bool fullscreen = false;
    std::string record;     // the file to record the game in; empty: none
    std::string replay;     // the script to replay; empty: the player plays
    bool practice = false;  // the practice tools, also when the settings do not ask for them
};
