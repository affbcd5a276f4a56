// The player's settings, the same file on every desktop edition: on Linux
// $XDG_CONFIG_HOME/fuselark/settings.ini (~/.config when unset), on Windows
// %APPDATA%\Fuselark\settings.ini; an INI file the game writes when a setting is changed in the
// window and never needs. The format and its reader are here; where the file is, reading and
// saving it are each edition's (platform/sdl/settings_file.cpp, platform/win32/settings_file.cpp).
//
// Promises:
// - The defaults are the game as it plays without the file.
// - Keys are kept as scancodes (by their names, key_names.h, or numbers), so a binding stays on the
//   same key whatever the keyboard layout. A key listed for a game key acts as it, on top of
//   the arrows and Enter; a controller's list of buttons replaces the d-pad and south button.
// - Whatever the file holds or is (a folder, a loop of links, unreadable, a control byte, a
//   megabyte on one line), reading it never throws: a file with a fault is ignored whole (the
//   defaults play) and reported as one short line "PATH:LINE: what is wrong", quoting at most
//   a short, escaped piece of it, or "PATH: cannot read: why". A file larger than 1 MiB is
//   refused by its size unread, or, when it gives more than its size said, once it has.
// - What SettingsText writes, ParseSettings reads back as the same settings, every scancode and
//   button included.
// - Saving writes a whole new file through a temporary one of its own (two copies saving at
//   once never share one), flushed to the disk before it takes the old one's place. A broken
//   file is first kept as a backup beside it (settings.ini.bak, .bak2, ...), once: a backup
//   that holds its bytes already is enough, and a backup is whole or not made at all.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/toolkit/practice_tool.h"
#include "platform/types.h"

// The handheld's five game keys, in the order of the file's lines.
constexpr int kGameKeyCount = 5;
constexpr std::array<UINT, kGameKeyCount> kGameKeys = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                                                       VK_RETURN};

// The practice tools, in the order of the file's lines.
constexpr int kPracticeToolCount = 5;
constexpr std::array<PracticeTool, kPracticeToolCount> kPracticeTools = {
    PracticeTool::Pause, PracticeTool::Step, PracticeTool::Rewind, PracticeTool::BackToLifeLost,
    PracticeTool::SlowMotion};

struct Settings {
    int scale = 0;  // 0: the largest that fits, at most 3
    bool fullscreen = false;
    int display = 0;  // the display the window opens on
    bool pauseWhenUnfocused = false;
    bool practice = false;  // the practice tools, as --practice
    bool menuKeys = true;   // the arrows, Enter and Escape (and a controller) work the menus
    std::array<std::vector<int>, kGameKeyCount> keys;  // extra keys of each game key
    std::array<std::vector<int>, kGameKeyCount> buttons;
    // The practice tools' keys and buttons (each list replaces its default).
    std::array<std::vector<int>, kPracticeToolCount> toolKeys;
    std::array<std::vector<int>, kPracticeToolCount> toolButtons;
    std::string screenshotFolder;  // empty: the pictures folder

    Settings();
    bool operator==(const Settings&) const = default;

    // The game key (its virtual key) a key or a button stands for, if any.
    std::optional<UINT> GameKeyOfScancode(int scancode) const;
    std::optional<UINT> GameKeyOfButton(int button) const;
    // The practice tool a key or a button stands for, if any.
    std::optional<PracticeTool> PracticeToolOfScancode(int scancode) const;
    std::optional<PracticeTool> PracticeToolOfButton(int button) const;
};

// A setting that is a list of keys (scancodes) or of a controller's buttons (key_names.h): its
// section and name in the file, and its field in Settings. Reading and writing go by these
// tables, so a new list is one entry in one of them.
enum class CodeKind { Key, Button };
struct BoundList {
    const char* section;  // "keys"
    const char* name;     // "left"
    CodeKind kind;
    std::vector<int>& (*in)(Settings& settings);
};
std::span<const BoundList> KeyLists();
std::span<const BoundList> ButtonLists();

struct LoadedSettings {
    Settings settings;  // the defaults when the file is missing or broken
    bool exists = false;
    std::string problem;  // "PATH:LINE: what is wrong" when the file is broken; empty if fine
};

// Each edition's own (its settings_file.cpp):
// Where the file is: on Linux $XDG_CONFIG_HOME/fuselark/settings.ini, else
// $HOME/.config/fuselark/...; on Windows %APPDATA%\Fuselark\settings.ini; nothing when there is
// no such folder.
std::optional<std::string> SettingsPath();

// Reads settings from the text of a file; `path` names it in the problem. A UTF-8 byte-order
// mark at the start is skipped.
LoadedSettings ParseSettings(const std::string& path, const std::string& text);

// The text of a file holding these settings.
std::string SettingsText(const Settings& settings);

// Reads the file at path (missing: the defaults, no problem).
LoadedSettings LoadSettings(const std::string& path);

// Writes the settings to path, making its folder; a broken file there is kept as a backup
// first. On failure returns false with *error one line naming the file.
bool SaveSettings(const std::string& path, const Settings& settings, bool brokenBefore,
                  std::string* error);
