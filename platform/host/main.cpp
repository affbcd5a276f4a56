// The program's entry on the desktop: reads the command line and hands over to the window
// host or the headless runner.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/headless/runner.h"
#include "platform/host/host_options.h"
#include "platform/host/options.h"
#include "platform/host/usage.h"

#ifdef FUSELARK_DESKTOP
#include "platform/host/desktop_loader.h"
#endif

namespace {

constexpr int kUsageError = 2;

constexpr const char* kTryHelp = "; try 'fuselark --help'";

// A line for stderr: the command line is wrong.
struct UsageError {
    std::string message;
};

std::uint64_t WholeNumber(std::string_view option, const std::string& text, std::uint64_t lowest,
                          std::uint64_t highest) {
    std::uint64_t value = 0;
    bool digits = !text.empty() && text.size() <= 20;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (digits) {
        try {
            value = std::stoull(text);
        } catch (const std::out_of_range&) {
            digits = false;
        }
    }
    if (!digits || value < lowest || value > highest) {
        throw UsageError{std::string(option) + ": '" + text + "' is not a whole number from " +
                         std::to_string(lowest) + " to " + std::to_string(highest)};
    }
    return value;
}

std::string FileName(std::string_view option, const std::string& text) {
    if (text.empty()) {
        throw UsageError{std::string(option) + ": the file name is empty"};
    }
    return text;
}

// Options set by the user, for the checks of what goes with what.
struct Given {
    bool scale = false;
    bool fullscreen = false;
    bool record = false;
    bool replay = false;
    bool practice = false;
    bool script = false;
    bool screenshot = false;
    bool dumpState = false;
    bool quiet = false;
};

void CheckCombination(const HostOptions& options, const Given& given) {
    const std::pair<bool, const char*> headlessOnly[] = {
        {given.script, "--script"},
        {given.screenshot, "--screenshot"},
        {given.dumpState, "--dump-state"},
        {given.quiet, "--quiet"},
    };
    const std::pair<bool, const char*> windowOnly[] = {
        {given.scale, "--scale"},   {given.fullscreen, "--fullscreen"}, {given.record, "--record"},
        {given.replay, "--replay"}, {given.practice, "--practice"},
    };
    if (!options.headless) {
        for (const auto& [set, name] : headlessOnly) {
            if (set) {
                throw UsageError{std::string(name) + " needs --headless"};
            }
        }
        return;
    }
    for (const auto& [set, name] : windowOnly) {
        if (set) {
            throw UsageError{std::string(name) + " is for the window and has no use with " +
                             "--headless"};
        }
    }
    if (!given.script) {
        throw UsageError{"--headless needs --script FILE"};
    }
}

// Parses the command line. Returns an exit status when the program should end at once
// (--help, --version), otherwise nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, HostOptions* options) {
    Given given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const OptionInfo* known = nullptr;
        std::size_t equals = std::string::npos;
        std::string name;
        if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            name = arg;
            known = FindShortOption(arg[1]);
        } else if (arg.rfind("--", 0) == 0 && arg != "--") {
            equals = arg.find('=');
            name = arg.substr(0, equals);
            known = FindOption(name);
        } else if (arg.size() > 1 && arg[0] == '-') {
            name = arg;
        } else {
            throw UsageError{"unexpected argument '" + arg + "'" + kTryHelp};
        }
        if (known == nullptr) {
            throw UsageError{"unknown option '" + name + "'" + kTryHelp};
        }
        name = known->name;
        std::string value;
        if (!known->valueName.empty()) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                throw UsageError{"option '" + name + "' needs a value"};
            }
        } else if (equals != std::string::npos) {
            throw UsageError{"option '" + name + "' takes no value"};
        }
        switch (known->id) {
            case OptionId::Scale:
                options->scale = static_cast<int>(WholeNumber(name, value, 1, 8));
                given.scale = true;
                break;
            case OptionId::Fullscreen:
                options->fullscreen = true;
                given.fullscreen = true;
                break;
            case OptionId::Seed:
                options->seed = WholeNumber(name, value, 0, UINT64_MAX);
                break;
            case OptionId::Record:
                options->record = FileName(name, value);
                given.record = true;
                break;
            case OptionId::Replay:
                options->replay = FileName(name, value);
                given.replay = true;
                break;
            case OptionId::Practice:
                options->practice = true;
                given.practice = true;
                break;
            case OptionId::Headless:
                options->headless = true;
                break;
            case OptionId::Script:
                options->script = FileName(name, value);
                given.script = true;
                break;
            case OptionId::Screenshot:
                options->screenshot = FileName(name, value);
                given.screenshot = true;
                break;
            case OptionId::DumpState:
                options->dumpState = FileName(name, value);
                given.dumpState = true;
                break;
            case OptionId::Quiet:
                options->quiet = true;
                given.quiet = true;
                break;
            case OptionId::Help:
                std::fputs(HelpText().c_str(), stdout);
                return 0;
            case OptionId::Version:
                std::puts("fuselark " FUSELARK_VERSION);
                return 0;
        }
    }
    CheckCombination(*options, given);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    try {
        if (std::optional<int> status = ParseCommandLine(argc, argv, &options)) {
            return *status;
        }
    } catch (const UsageError& error) {
        std::fprintf(stderr, "fuselark: %s\n", error.message.c_str());
        return kUsageError;
    }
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
