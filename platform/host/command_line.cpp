// Reading the command line by the table of options.
#include "platform/host/command_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/options.h"
#include "platform/toolkit/user_text.h"

namespace {

constexpr const char* kTryHelp = "; try 'fuselark --help'";

// A line for stderr: the command line is wrong.
struct UsageError {
    std::string message;
};

// The value of an option that is a whole number, by the rule every edition reads numbers by.
std::uint64_t NumberOption(std::string_view option, const std::string& text, std::uint64_t lowest,
                           std::uint64_t highest) {
    const std::optional<std::uint64_t> value = WholeNumber(text, lowest, highest);
    if (!value) {
        throw UsageError{std::string(option) + ": " + NotAWholeNumber(text, lowest, highest)};
    }
    return *value;
}

std::string FileName(std::string_view option, const std::string& text) {
    // Reached by an option written as --script= or followed by an empty argument.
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

// Runs after the whole line is read, so the order of the options does not matter. The seed is in
// neither table because it goes with both modes. Only the first clash in table order is reported:
// --quiet and --script without --headless complain about --script.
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
    // FileName has already refused an empty name, so a script that was given has a path.
    if (!given.script) {
        throw UsageError{"--headless needs --script FILE"};
    }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    HostOptions* options = &line.options;
    Given given;
    try {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& arg = arguments[i];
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
                } else if (i + 1 < arguments.size()) {
                    value = arguments[++i];
                } else {
                    throw UsageError{"option '" + name + "' needs a value"};
                }
            } else if (equals != std::string::npos) {
                throw UsageError{"option '" + name + "' takes no value"};
            }
            switch (known->id) {
                case OptionId::Scale:
                    options->scale = static_cast<int>(NumberOption(name, value, 1, 8));
                    given.scale = true;
                    break;
                case OptionId::Fullscreen:
                    options->fullscreen = true;
                    given.fullscreen = true;
                    break;
                case OptionId::Seed:
                    options->seed = NumberOption(name, value, 0, UINT64_MAX);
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
                    line.then = CommandLine::Then::ShowHelp;
                    return line;
                case OptionId::Version:
                    line.then = CommandLine::Then::ShowVersion;
                    return line;
            }
        }
        CheckCombination(*options, given);
    } catch (const UsageError& error) {
        line.error = error.message;
    }
    return line;
}
