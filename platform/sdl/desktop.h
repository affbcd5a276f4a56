// The desktop host: a real window, real input, paced by the real clock.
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

// Runs the program in a window and returns the process's exit status.
int RunDesktop(const DesktopOptions& options);

// RunDesktop under a C name: the entry the program looks up when it loads the window edition
// as a module (platform/host/desktop_loader.h).
extern "C" int FuselarkRunDesktop(const DesktopOptions* options);
