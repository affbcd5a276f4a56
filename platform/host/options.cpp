#include "platform/host/options.h"

namespace {

constexpr OptionInfo kOptions[] = {
    {OptionId::Scale, "--scale", 0, "N", OptionGroup::Window,
     "show the screen N times larger, 1 to 8 (default: the largest that fits, at most 3; a "
     "scale larger than the display is brought down to the largest that fits)"},
    {OptionId::Fullscreen, "--fullscreen", 0, "", OptionGroup::Window,
     "start full screen (F11 or Alt+Enter toggles)"},
    {OptionId::Record, "--record", 0, "FILE", OptionGroup::Window,
     "write the game's input to FILE as a script (a FILE that cannot be written ends the start "
     "before the window opens)"},
    {OptionId::Replay, "--replay", 0, "FILE", OptionGroup::Window,
     "play the input of a recorded script back in the window, with the practice tools and a "
     "timeline of the whole recording to seek to any moment of it"},
    {OptionId::Practice, "--practice", 0, "", OptionGroup::Window,
     "turn on the practice tools: pause, steps, rewinds, slow motion and practice points, with "
     "the game time and a timeline over the picture (keys below; also 'practice = yes' in the "
     "settings, or Ctrl+P during a game)"},
    {OptionId::Headless, "--headless", 0, "", OptionGroup::Headless,
     "run with no window, at full speed on the logical clock"},
    {OptionId::Script, "--script", 0, "FILE", OptionGroup::Headless,
     "the scenario script to play (a recording made with --record is one)"},
    {OptionId::Screenshot, "--screenshot", 0, "OUT.png", OptionGroup::Headless,
     "at the end, write what the screen shows as a PNG file"},
    {OptionId::DumpState, "--dump-state", 0, "OUT.json", OptionGroup::Headless,
     "at the end, write every field of the game's record as JSON"},
    {OptionId::Quiet, "--quiet", 0, "", OptionGroup::Headless,
     "print nothing but errors (without it, a run asked for no file prints one line: the game "
     "time played and how the run ended)"},
    {OptionId::Seed, "--seed", 0, "N", OptionGroup::Both,
     "seed the random numbers (headless default: the script's seed, else 1; in a window: the "
     "clock)"},
    {OptionId::Help, "--help", 'h', "", OptionGroup::Both, "show this help and exit"},
    {OptionId::Version, "--version", 0, "", OptionGroup::Both, "show the version and exit"},
};

constexpr KeyInfo kKeys[] = {
    {"Arrow keys", "walk, as the pad's arrow buttons do; on the menus, move the focus"},
    {"Enter, keypad Enter",
     "lay a bomb, as the pad's bomb button does; on the menus, tap the focused button"},
    {"Escape",
     "on the menus, focus the way out (Exit on the title, NO on the continue prompt); in play, "
     "quit to the title: the first press asks (\"Esc again: quit to the title\"), a second "
     "within 2 seconds taps the pad's quit button"},
    {"Mouse, touch", "the stylus: tap the menus and the pad with the left button or a finger"},
    {"Controller",
     "the d-pad walks, the south button lays a bomb; on the menus the d-pad moves the focus, "
     "the south button taps, the east button or Back focuses the way out and in play, pressed "
     "twice within 2 seconds, quits to the title"},
    {"F11, Alt+Enter", "toggle full screen"},
    {"F12", "save a screenshot in the pictures folder"},
    {"Ctrl+Q",
     "close the window, as its close button (or SIGTERM, SIGINT, SIGHUP) does, at once "
     "whatever the game is doing"},
    {"Ctrl+P", "turn the practice tools on, or off, during a game, from that moment"},
    {"P, Pause; controller Start", "with the practice tools: pause the game, and go on"},
    {"N; controller right shoulder",
     "with the practice tools: while paused, run the game on to the next instant at which the "
     "picture changes (held: one step after another)"},
    {"Shift+N",
     "with the practice tools: while paused, run the game on to the next instant something "
     "falls due (a timer's tick, the end of one of the game's pauses)"},
    {"Backspace; controller left shoulder",
     "with the practice tools: go back 5 seconds of game time (held: further back)"},
    {"Shift+Backspace", "with the practice tools: go back 1 second (held: further back)"},
    {"R; controller Y (north)",
     "with the practice tools: go back to 2 seconds before the last life lost (again: the one "
     "before)"},
    {"S; controller X (west)",
     "with the practice tools: slow motion, half speed, a quarter, and full speed again"},
    {"Shift+1 to Shift+4; controller left stick press",
     "with the practice tools: keep the present as practice point 1 to 4 (the stick: 1)"},
    {"1 to 4; controller right stick press",
     "with the practice tools: back (or on) to practice point 1 to 4 (the stick: 1)"},
    {"Left, Right; controller d-pad left, right",
     "in a replay: seek 5 seconds back or on (with Shift: a minute)"},
    {"Home, End", "in a replay: seek to its start or its end"},
    {"Mouse on the timeline", "in a replay: seek to the moment under it"},
};

}  // namespace

std::span<const OptionInfo> OptionTable() {
    return kOptions;
}

// The whole name must match, dashes included: "--scale" is found, "scale" and "--scale=2" are not.
// The first equal row wins, so names must be unique.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

const OptionInfo* FindShortOption(char letter) {
    for (const OptionInfo& option : kOptions) {
        // Without the test for 0, a letter of 0 would match --scale, the first row that has no
        // short name.
        if (option.shortName != 0 && option.shortName == letter) {
            return &option;
        }
    }
    return nullptr;
}

std::span<const KeyInfo> KeyTable() {
    return kKeys;
}

std::string_view GroupTitle(OptionGroup group) {
    switch (group) {
        case OptionGroup::Window:
            return "Window";
        case OptionGroup::Headless:
            return "Headless";
        case OptionGroup::Both:
            return "Both";
    }
    // Reached only by a value outside the three enumerators. A new group needs its own case above,
    // or its section gets an empty title.
    return "";
}
