// The command line of the program, as parsed by the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HostOptions {
    bool headless = false;
    std::string script;                 // --script FILE (headless)
    std::string screenshot;             // --screenshot OUT.png (headless)
    std::string dumpState;              // --dump-state OUT.json (headless)
    bool quiet = false;                 // --quiet (headless): no summary line
    std::optional<std::uint64_t> seed;  // --seed N
    int scale = 0;                      // --scale N; 0 picks the largest that fits
    bool fullscreen = false;            // --fullscreen
    std::string record;                 // --record FILE
    std::string replay;                 // --replay FILE
    bool practice = false;              // --practice
    bool operator==(const HostOptions&) const = default;
};
