// The program's one table of command-line options and of the keys a player uses. The parser,
// `--help` and the manual page are all made from it, so they cannot disagree.
#pragma once

#include <span>
#include <string_view>

enum class OptionId {
    Scale,
    Fullscreen,
    Record,
    Replay,
    Practice,
    Headless,
    Script,
    Screenshot,
    DumpState,
    Quiet,
    Seed,
    Help,
    Version,
};

// Which kind of run an option belongs to; also the sections of the help text.
enum class OptionGroup { Window, Headless, Both };

struct OptionInfo {
    OptionId id;
    std::string_view name;       // "--scale"
    char shortName;              // 'h' for -h, 0 for none
    std::string_view valueName;  // "N", "FILE"; empty for a flag
    OptionGroup group;
    std::string_view help;  // one sentence, no line breaks
};

std::span<const OptionInfo> OptionTable();

// The option of that long name ("--scale") or short letter ('h'); null when there is none.
const OptionInfo* FindOption(std::string_view name);
const OptionInfo* FindShortOption(char letter);

// What the keys, the mouse and a controller do in the window.
struct KeyInfo {
    std::string_view keys;  // "F11, Alt+Enter"
    std::string_view does;  // one sentence
};

std::span<const KeyInfo> KeyTable();

std::string_view GroupTitle(OptionGroup group);
