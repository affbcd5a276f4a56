#include "platform/desktop/settings.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/desktop/default_keys.h"
#include "platform/desktop/key_names.h"
#include "platform/toolkit/user_text.h"

namespace {

// The sections in the order they are written. A list in a new section needs it here too.
constexpr const char* kSections[] = {"window", "keys", "controller", "screenshots"};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr BoundList kKeyLists[] = {
    {"keys", "left", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.keys[0]; }},
    {"keys", "up", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.keys[1]; }},
    {"keys", "right", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.keys[2]; }},
    {"keys", "down", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.keys[3]; }},
    {"keys", "return", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.keys[4]; }},
    {"keys", "pause", CodeKind::Key,
     [](Settings& s) -> std::vector<int>& { return s.toolKeys[0]; }},
    {"keys", "step", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.toolKeys[1]; }},
    {"keys", "rewind", CodeKind::Key,
     [](Settings& s) -> std::vector<int>& { return s.toolKeys[2]; }},
    {"keys", "retry", CodeKind::Key,
     [](Settings& s) -> std::vector<int>& { return s.toolKeys[3]; }},
    {"keys", "slow", CodeKind::Key, [](Settings& s) -> std::vector<int>& { return s.toolKeys[4]; }},
};

using Codes = std::vector<int>;
constexpr BoundList kButtonLists[] = {
    {"controller", "left", CodeKind::Button, [](Settings& s) -> Codes& { return s.buttons[0]; }},
    {"controller", "up", CodeKind::Button, [](Settings& s) -> Codes& { return s.buttons[1]; }},
    {"controller", "right", CodeKind::Button, [](Settings& s) -> Codes& { return s.buttons[2]; }},
    {"controller", "down", CodeKind::Button, [](Settings& s) -> Codes& { return s.buttons[3]; }},
    {"controller", "return", CodeKind::Button, [](Settings& s) -> Codes& { return s.buttons[4]; }},
    {"controller", "pause", CodeKind::Button,
     [](Settings& s) -> Codes& { return s.toolButtons[0]; }},
    {"controller", "step", CodeKind::Button,
     [](Settings& s) -> Codes& { return s.toolButtons[1]; }},
    {"controller", "rewind", CodeKind::Button,
     [](Settings& s) -> Codes& { return s.toolButtons[2]; }},
    {"controller", "retry", CodeKind::Button,
     [](Settings& s) -> Codes& { return s.toolButtons[3]; }},
    {"controller", "slow", CodeKind::Button,
     [](Settings& s) -> Codes& { return s.toolButtons[4]; }},
};

// A fault on a line: the file is ignored.
struct LineFault {
    std::string message;
};

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : std::string(text.substr(first, last - first + 1));
}

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool ParseBool(const std::string& value) {
    for (const char* yes : {"yes", "true", "on", "1"}) {
        if (value == yes) {
            return true;
        }
    }
    for (const char* no : {"no", "false", "off", "0"}) {
        if (value == no) {
            return false;
        }
    }
    throw LineFault{QuotedPiece(value) + " is not yes or no"};
}

int ParseWhole(const std::string& value, int lowest, int highest) {
    const auto low = static_cast<std::uint64_t>(lowest);
    const auto high = static_cast<std::uint64_t>(highest);
    const std::optional<std::uint64_t> number = WholeNumber(value, low, high);
    if (!number) {
        throw LineFault{NotAWholeNumber(value, low, high)};
    }
    return static_cast<int>(*number);
}

// One name of a list: as written, or from between double quotes (then it may hold a ',' and is
// only ever a name).
struct ListItem {
    std::string text;
    bool quoted = false;
};

// A list's items, split on ',' outside quotes and trimmed; empty items are dropped.
std::vector<ListItem> SplitList(const std::string& text) {
    std::vector<ListItem> items;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string::npos) {
                throw LineFault{"a quoted name has no closing '\"'"};
            }
            items.push_back({text.substr(at + 1, close - at - 1), true});
            at = text.find_first_not_of(" \t", close + 1);
            if (at == std::string::npos) {
                break;
            }
            if (text[at] != ',') {
                throw LineFault{"expected ',' after the quoted name \"" +
                                ShortPiece(items.back().text) + "\""};
            }
            ++at;
            continue;
        }
        const std::size_t comma = text.find(',', at);
        std::string item = Trim(std::string_view(text).substr(at, comma - at));
        if (!item.empty()) {
            items.push_back({std::move(item), false});
        }
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 1;
    }
    return items;
}

// What a list holds, by the desktop's names (key_names.h): keys or a controller's buttons. A
// name is looked up without regard to case; a number stands for a code that has no name of
// its own.
struct CodeNames {
    const char* what;
    int count;
    std::string_view (*nameOf)(int code);
    std::optional<int> (*named)(std::string_view name);
};

const CodeNames& NamesOf(CodeKind kind) {
    static constexpr CodeNames kKeys = {"key", kScancodeCount, ScancodeName, ScancodeNamed};
    static constexpr CodeNames kButtons = {"controller button", kPadButtonCount, PadButtonName,
                                           PadButtonNamed};
    return kind == CodeKind::Key ? kKeys : kButtons;
}

int ReadCode(CodeKind kind, const ListItem& item) {
    const CodeNames& names = NamesOf(kind);
    if (std::optional<int> named = names.named(item.text)) {
        return *named;
    }
    if (!item.quoted && IsDigits(item.text)) {
        return ParseWhole(item.text, 0, names.count - 1);
    }
    throw LineFault{std::string("unknown ") + names.what + " " + QuotedPiece(item.text)};
}

std::vector<int> ReadCodes(CodeKind kind, const std::string& value) {
    std::vector<int> codes;
    for (const ListItem& item : SplitList(value)) {
        codes.push_back(ReadCode(kind, item));
    }
    return codes;
}

bool ReadsBackAs(CodeKind kind, const std::string& written, int code) {
    try {
        return ReadCodes(kind, written) == std::vector<int>{code};
    } catch (const LineFault&) {
        return false;
    }
}

// A code as the list reader takes it back: its name, else its name quoted (a name with a ','),
// else its number in three digits ("001"), which no digit key's name can be taken for.
std::string WrittenCode(CodeKind kind, int code) {
    const std::string name(NamesOf(kind).nameOf(code));
    if (!name.empty()) {
        for (const std::string& form : {name, '"' + name + '"'}) {
            if (ReadsBackAs(kind, form, code)) {
                return form;
            }
        }
    }
    std::string number = std::to_string(code);
    return number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
}

bool SetList(std::span<const BoundList> lists, Settings& settings, const std::string& section,
             const std::string& key, const std::string& value) {
    for (const BoundList& list : lists) {
        if (section == list.section && key == list.name) {
            list.in(settings) = ReadCodes(list.kind, value);
            return true;
        }
    }
    return false;
}

void WriteLists(std::span<const BoundList> lists, Settings& settings, const std::string& section,
                std::string* text) {
    for (const BoundList& list : lists) {
        if (section != list.section) {
            continue;
        }
        *text += std::string(list.name) + " =";
        const char* separator = " ";
        for (int code : list.in(settings)) {
            *text += separator;
            *text += WrittenCode(list.kind, code);
            separator = ", ";
        }
        *text += "\n";
    }
}

void SetValue(Settings& settings, const std::string& section, const std::string& key,
              const std::string& value) {
    if (section == "window") {
        if (key == "scale") {
            settings.scale = ParseWhole(value, 0, 8);
            return;
        }
        if (key == "fullscreen") {
            settings.fullscreen = ParseBool(value);
            return;
        }
        if (key == "display") {
            settings.display = ParseWhole(value, 0, 63);
            return;
        }
        if (key == "pause-when-unfocused") {
            settings.pauseWhenUnfocused = ParseBool(value);
            return;
        }
        if (key == "practice") {
            settings.practice = ParseBool(value);
            return;
        }
        if (key == "menu-keys") {
            settings.menuKeys = ParseBool(value);
            return;
        }
    } else if (section == "screenshots") {
        if (key == "folder") {
            settings.screenshotFolder = value;
            return;
        }
    }
    if (SetList(KeyLists(), settings, section, key, value) ||
        SetList(ButtonLists(), settings, section, key, value)) {
        return;
    }
    throw LineFault{"unknown setting " + QuotedPiece(key) + " in [" + section + "]"};
}

bool IsSection(const std::string& name) {
    for (const char* section : kSections) {
        if (name == section) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const BoundList> KeyLists() {
    return kKeyLists;
}

std::span<const BoundList> ButtonLists() {
    return kButtonLists;
}

Settings::Settings() {
    for (int button = 0; button < kPadButtonCount; ++button) {
        for (int i = 0; i < kGameKeyCount; ++i) {
            if (::GameKeyOfButton(button) == kGameKeys[i]) {
                buttons[i].push_back(button);
            }
        }
        for (int i = 0; i < kPracticeToolCount; ++i) {
            if (::PracticeToolOfButton(button) == kPracticeTools[i]) {
                toolButtons[i].push_back(button);
            }
        }
    }
    for (int scancode = 0; scancode < kScancodeCount; ++scancode) {
        for (int i = 0; i < kPracticeToolCount; ++i) {
            if (::PracticeToolOfScancode(scancode) == kPracticeTools[i]) {
                toolKeys[i].push_back(scancode);
            }
        }
    }
}

std::optional<PracticeTool> Settings::PracticeToolOfScancode(int scancode) const {
    for (int i = 0; i < kPracticeToolCount; ++i) {
        for (int bound : toolKeys[i]) {
            if (bound == scancode) {
                return kPracticeTools[i];
            }
        }
    }
    return std::nullopt;
}

std::optional<PracticeTool> Settings::PracticeToolOfButton(int button) const {
    for (int i = 0; i < kPracticeToolCount; ++i) {
        for (int bound : toolButtons[i]) {
            if (bound == button) {
                return kPracticeTools[i];
            }
        }
    }
    return std::nullopt;
}

std::optional<UINT> Settings::GameKeyOfScancode(int scancode) const {
    for (int i = 0; i < kGameKeyCount; ++i) {
        for (int bound : keys[i]) {
            if (bound == scancode) {
                return kGameKeys[i];
            }
        }
    }
    return std::nullopt;
}

std::optional<UINT> Settings::GameKeyOfButton(int button) const {
    for (int i = 0; i < kGameKeyCount; ++i) {
        for (int bound : buttons[i]) {
            if (bound == button) {
                return kGameKeys[i];
            }
        }
    }
    return std::nullopt;
}

LoadedSettings ParseSettings(const std::string& path, const std::string& text) {
    LoadedSettings loaded;
    loaded.exists = true;
    std::string_view body = text;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    std::istringstream in{std::string(body)};
    std::string line;
    std::string section;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            // A line end may be CRLF; any other control byte has no place in the file.
            const std::string_view bytes(line.data(), line.size() - line.ends_with('\r'));
            if (const std::string fault = ControlByteFault(bytes); !fault.empty()) {
                throw LineFault{fault};
            }
            line = Trim(line);
            if (line.empty() || line[0] == '#' || line[0] == ';') {
                continue;
            }
            if (line.front() == '[') {
                if (line.back() != ']') {
                    throw LineFault{"a section is written [name]"};
                }
                section = Trim(std::string_view(line).substr(1, line.size() - 2));
                if (!IsSection(section)) {
                    throw LineFault{"unknown section [" + ShortPiece(section) + "]"};
                }
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                throw LineFault{"expected NAME = VALUE"};
            }
            if (section.empty()) {
                throw LineFault{"a setting before any [section]"};
            }
            SetValue(loaded.settings, section, Trim(std::string_view(line).substr(0, equals)),
                     Trim(std::string_view(line).substr(equals + 1)));
        }
    } catch (const LineFault& fault) {
        loaded.settings = Settings();
        loaded.problem = path + ":" + std::to_string(number) + ": " + fault.message;
    }
    return loaded;
}

std::string SettingsText(const Settings& settings) {
    Settings lists = settings;  // the lists' fields are reached through the tables
    std::string text =
        "# Fuselark's settings, written by the game when one is changed in its window.\n"
        "# The command line wins over them. Keys are scancode names (the key's place on\n"
        "# the keyboard, whatever the layout); the game's add to the arrows and Enter, the\n"
        "# practice tools' (pause, step, rewind, retry, slow) replace their own; Shift with\n"
        "# the step or the rewind key is its other step or rewind. A name with a ',' in it\n"
        "# stands in double quotes, a key without a name as its number.\n";
    for (const char* section : kSections) {
        text += std::string("\n[") + section + "]\n";
        if (std::string_view(section) == "window") {
            text += "# scale 0: the largest that fits the display, at most 3\n";
            text += "scale = " + std::to_string(settings.scale) + "\n";
            text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
            text += "display = " + std::to_string(settings.display) + "\n";
            text += std::string("pause-when-unfocused = ") +
                    (settings.pauseWhenUnfocused ? "yes" : "no") + "\n";
            text += "# the practice tools (steps, rewinds, slow motion, points), as --practice\n";
            text += std::string("practice = ") + (settings.practice ? "yes" : "no") + "\n";
            text += "# no: the menus answer only taps, as on the handheld\n";
            text += std::string("menu-keys = ") + (settings.menuKeys ? "yes" : "no") + "\n";
        } else if (std::string_view(section) == "screenshots") {
            text += "# folder empty: the pictures folder\n";
            text += "folder = " + settings.screenshotFolder + "\n";
        }
        WriteLists(KeyLists(), lists, section, &text);
        WriteLists(ButtonLists(), lists, section, &text);
    }
    return text;
}
