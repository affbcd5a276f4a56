// The command-line reader. An input is the arguments after the program's name, each ended by a
// NUL byte (a NUL is the one byte no argument holds). Any arguments must give options, the help,
// the version or one line saying what is wrong (a line break in it only where it quotes one).
// Options it accepts must keep the rules of what goes with what, and, given back to it as
// arguments, read as the same options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/command_line.h"

namespace {

// The arguments that ask for exactly these options.
std::vector<std::string> ArgumentsOf(const HostOptions& options) {
    std::vector<std::string> arguments;
    auto file = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            arguments.push_back(std::string(name) + "=" + value);
        }
    };
    if (options.headless) {
        arguments.emplace_back("--headless");
    }
    file("--script", options.script);
    file("--screenshot", options.screenshot);
    file("--dump-state", options.dumpState);
    if (options.quiet) {
        arguments.emplace_back("--quiet");
    }
    if (options.seed) {
        arguments.push_back("--seed=" + std::to_string(*options.seed));
    }
    if (options.scale != 0) {
        arguments.push_back("--scale=" + std::to_string(options.scale));
    }
    if (options.fullscreen) {
        arguments.emplace_back("--fullscreen");
    }
    file("--record", options.record);
    file("--replay", options.replay);
    if (options.practice) {
        arguments.emplace_back("--practice");
    }
    return arguments;
}

bool KeepsTheRules(const HostOptions& o) {
    if (o.headless) {
        return !o.script.empty() && o.scale == 0 && !o.fullscreen && o.record.empty() &&
               o.replay.empty() && !o.practice;
    }
    return o.script.empty() && o.screenshot.empty() && o.dumpState.empty() && !o.quiet &&
           o.scale >= 0 && o.scale <= 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    std::string argument;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument += static_cast<char>(data[i]);
        }
    }
    if (!argument.empty()) {
        arguments.push_back(argument);
    }
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.error.empty()) {
        // One line, unless it quotes an argument that holds a line break itself.
        bool quotesABreak = false;
        for (const std::string& given : arguments) {
            quotesABreak = quotesABreak || given.find('\n') != std::string::npos;
        }
        if (line.error.find('\n') != std::string::npos && !quotesABreak) {
            std::abort();
        }
        return 0;
    }
    if (line.then != CommandLine::Then::Run) {
        return 0;
    }
    if (!KeepsTheRules(line.options)) {
        std::abort();  // a window option with --headless, or a headless one without
    }
    const CommandLine again = ParseCommandLine(ArgumentsOf(line.options));
    if (!again.error.empty() || again.then != CommandLine::Then::Run ||
        !(again.options == line.options)) {
        std::abort();  // the options do not read back the same
    }
    return 0;
}
