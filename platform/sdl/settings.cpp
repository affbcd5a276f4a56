#include "platform/sdl/settings.h"

#include <SDL2/SDL_keyboard.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/sdl/key_map.h"

namespace {

constexpr const char* kGameKeyNames[kGameKeyCount] = {"left", "up", "right", "down", "return"};

// A fault on a line: the file is ignored.
struct LineFault {
    std::string message;
};

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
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
    throw LineFault{"'" + value + "' is not yes or no"};
}

int ParseWhole(const std::string& value, int lowest, int highest) {
    int number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, number);
    if (value.empty() || ec != std::errc() || ptr != end || number < lowest || number > highest) {
        throw LineFault{"'" + value + "' is not a whole number from " + std::to_string(lowest) +
                        " to " + std::to_string(highest)};
    }
    return number;
}

std::vector<SDL_Scancode> ParseKeys(const std::string& value) {
    std::vector<SDL_Scancode> keys;
    for (const std::string& name : SplitList(value)) {
        SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN && name.find_first_not_of("0123456789") == name.npos) {
            code = static_cast<SDL_Scancode>(ParseWhole(name, 1, SDL_NUM_SCANCODES - 1));
        }
        if (code == SDL_SCANCODE_UNKNOWN) {
            throw LineFault{"unknown key '" + name + "'"};
        }
        keys.push_back(code);
    }
    return keys;
}

std::vector<SDL_GameControllerButton> ParseButtons(const std::string& value) {
    std::vector<SDL_GameControllerButton> buttons;
    for (const std::string& name : SplitList(value)) {
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            throw LineFault{"unknown controller button '" + name + "'"};
        }
        buttons.push_back(button);
    }
    return buttons;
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
    } else if (section == "keys" || section == "controller") {
        for (int i = 0; i < kGameKeyCount; ++i) {
            if (key == kGameKeyNames[i]) {
                if (section == "keys") {
                    settings.keys[i] = ParseKeys(value);
                } else {
                    settings.buttons[i] = ParseButtons(value);
                }
                return;
            }
        }
    } else if (section == "screenshots") {
        if (key == "folder") {
            settings.screenshotFolder = value;
            return;
        }
    }
    throw LineFault{"unknown setting '" + key + "' in [" + section + "]"};
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

}  // namespace

Settings::Settings() {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        for (int i = 0; i < kGameKeyCount; ++i) {
            if (::GameKeyOfButton(button) == kGameKeys[i]) {
                buttons[i].push_back(button);
            }
        }
    }
}

std::optional<UINT> Settings::GameKeyOfScancode(SDL_Scancode scancode) const {
    for (int i = 0; i < kGameKeyCount; ++i) {
        for (SDL_Scancode bound : keys[i]) {
            if (bound == scancode) {
                return kGameKeys[i];
            }
        }
    }
    return std::nullopt;
}

std::optional<UINT> Settings::GameKeyOfButton(SDL_GameControllerButton button) const {
    for (int i = 0; i < kGameKeyCount; ++i) {
        for (SDL_GameControllerButton bound : buttons[i]) {
            if (bound == button) {
                return kGameKeys[i];
            }
        }
    }
    return std::nullopt;
}

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string dir = config != nullptr && *config == '/'
                          ? std::string(config)
                          : std::string(home ? home : "") + "/.config";
    return dir + "/fuselark/settings.ini";
}

LoadedSettings ParseSettings(const std::string& path, const std::string& text) {
    LoadedSettings loaded;
    loaded.exists = true;
    std::istringstream in(text);
    std::string line;
    std::string section;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            line = Trim(line);
            if (line.empty() || line[0] == '#' || line[0] == ';') {
                continue;
            }
            if (line.front() == '[') {
                if (line.back() != ']') {
                    throw LineFault{"a section is written [name]"};
                }
                section = Trim(line.substr(1, line.size() - 2));
                if (section != "window" && section != "keys" && section != "controller" &&
                    section != "screenshots") {
                    throw LineFault{"unknown section [" + section + "]"};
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
            SetValue(loaded.settings, section, Trim(line.substr(0, equals)),
                     Trim(line.substr(equals + 1)));
        }
    } catch (const LineFault& fault) {
        loaded.settings = Settings();
        loaded.problem = path + ":" + std::to_string(number) + ": " + fault.message;
    }
    return loaded;
}

std::string SettingsText(const Settings& settings) {
    std::string text =
        "# Fuselark's settings, written by the game when one is changed in its window.\n"
        "# The command line wins over them. Keys are scancode names (the key's place on\n"
        "# the keyboard, whatever the layout) and add to the arrows and Enter.\n";
    text += "\n[window]\n";
    text += "# scale 0: the largest that fits the display, at most 3\n";
    text += "scale = " + std::to_string(settings.scale) + "\n";
    text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
    text += "display = " + std::to_string(settings.display) + "\n";
    text += std::string("pause-when-unfocused = ") + (settings.pauseWhenUnfocused ? "yes" : "no") +
            "\n";
    text += "\n[keys]\n";
    for (int i = 0; i < kGameKeyCount; ++i) {
        std::vector<std::string> names;
        for (SDL_Scancode code : settings.keys[i]) {
            const char* name = SDL_GetScancodeName(code);
            names.push_back(*name ? name : std::to_string(code));
        }
        text += std::string(kGameKeyNames[i]) + " = " + Joined(names) + "\n";
    }
    text += "\n[controller]\n";
    for (int i = 0; i < kGameKeyCount; ++i) {
        std::vector<std::string> names;
        for (SDL_GameControllerButton button : settings.buttons[i]) {
            names.emplace_back(SDL_GameControllerGetStringForButton(button));
        }
        text += std::string(kGameKeyNames[i]) + " = " + Joined(names) + "\n";
    }
    text += "\n[screenshots]\n";
    text += "# folder empty: the pictures folder\n";
    text += "folder = " + settings.screenshotFolder + "\n";
    return text;
}

LoadedSettings LoadSettings(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        LoadedSettings missing;
        if (errno != ENOENT && std::filesystem::exists(path)) {
            missing.exists = true;
            missing.problem = path + ": cannot read: " + std::strerror(errno);
        }
        return missing;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ParseSettings(path, text);
}

bool SaveSettings(const std::string& path, const Settings& settings, bool brokenBefore,
                  std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& what) {
        *error = path + ": cannot save the settings: " + what;
        return false;
    };
    std::error_code code;
    fs::create_directories(fs::path(path).parent_path(), code);
    if (code) {
        return fail(code.message());
    }
    if (brokenBefore && fs::exists(path, code)) {
        std::string backup = path + ".bak";
        for (int n = 2; fs::exists(backup, code); ++n) {
            backup = path + ".bak" + std::to_string(n);
        }
        fs::copy_file(path, backup, code);
        if (code) {
            return fail("cannot keep the old file as " + backup + ": " + code.message());
        }
    }
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            return fail(std::strerror(errno));
        }
        out << SettingsText(settings);
        if (!out.flush()) {
            const int writeErrno = errno;
            out.close();
            fs::remove(partial, code);
            return fail(std::strerror(writeErrno));
        }
    }
    fs::rename(partial, path, code);
    if (code) {
        fs::remove(partial, code);
        return fail(code.message());
    }
    return true;
}
