// The program's entry on the desktop: reads the command line and hands over to the window
// host or the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/runner.h"
#include "platform/host/command_line.h"
#include "platform/host/usage.h"

#ifdef FUSELARK_DESKTOP
#include "platform/host/desktop_loader.h"
#endif
#ifdef _WIN32
#include "platform/host/win32_console.h"
#endif

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Attached to the console it was started from, if any; the arguments in UTF-8.
    const ConsoleConnection console;
    static_cast<void>(argc);
    static_cast<void>(argv);
    const CommandLine line = ParseCommandLine(ProgramArguments());
#else
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#endif
    if (!line.error.empty()) {
        std::fprintf(stderr, "fuselark: %s\n", line.error.c_str());
        return kUsageError;
    }
    switch (line.then) {
        case CommandLine::Then::ShowHelp:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case CommandLine::Then::ShowVersion:
            std::puts("fuselark " FUSELARK_VERSION);
            return 0;
        case CommandLine::Then::Run:
            break;
    }
    const HostOptions& options = line.options;
    if (options.headless) {
        return RunHeadless(options.script,
                           {options.seed, options.screenshot, options.dumpState, options.quiet});
    }
#ifdef FUSELARK_DESKTOP
    // The window host seeds the generator itself: from --seed, a replay's seed or the clock.
    return RunDesktopModule({options.seed, options.scale, options.fullscreen, options.record,
                             options.replay, options.practice});
#else
    std::fprintf(stderr,
                 "fuselark: this build has no window, run it as --headless --script FILE\n");
    return kUsageError;
#endif
}
