#include "platform/sdl/settings.h"

#include <SDL2/SDL_keyboard.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/sdl/key_map.h"
#include "platform/toolkit/user_text.h"

namespace {

// The sections in the order they are written. A list in a new section needs it here too.
constexpr const char* kSections[] = {"window", "keys", "controller", "screenshots"};

// Past this the file is no settings file; reading it whole would only cost memory.
constexpr off_t kLargestFile = 1 << 20;

// Some editors put this at the front of a UTF-8 file. Left in, it would keep a first line such as
// "[window]" from starting with '['.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A row gives the section, the name in the file and the way to the list. The indices must follow
// kGameKeys and kPracticeTools, since the lookups below turn index i back into entry i of those
// arrays.
constexpr BoundList<SDL_Scancode> kKeyLists[] = {
    {"keys", "left", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.keys[0]; }},
    {"keys", "up", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.keys[1]; }},
    {"keys", "right", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.keys[2]; }},
    {"keys", "down", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.keys[3]; }},
    {"keys", "return", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.keys[4]; }},
    {"keys", "pause", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.toolKeys[0]; }},
    {"keys", "step", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.toolKeys[1]; }},
    {"keys", "rewind", [](Settings& s) -> std::vector<SDL_Scancode>& { return s.toolKeys[2]; }},
};

using Buttons = std::vector<SDL_GameControllerButton>;
// The names are the same as for the keys; the section tells the two apart. The indices follow the
// same arrays.
constexpr BoundList<SDL_GameControllerButton> kButtonLists[] = {
    {"controller", "left", [](Settings& s) -> Buttons& { return s.buttons[0]; }},
    {"controller", "up", [](Settings& s) -> Buttons& { return s.buttons[1]; }},
    {"controller", "right", [](Settings& s) -> Buttons& { return s.buttons[2]; }},
    {"controller", "down", [](Settings& s) -> Buttons& { return s.buttons[3]; }},
    {"controller", "return", [](Settings& s) -> Buttons& { return s.buttons[4]; }},
    {"controller", "pause", [](Settings& s) -> Buttons& { return s.toolButtons[0]; }},
    {"controller", "step", [](Settings& s) -> Buttons& { return s.toolButtons[1]; }},
    {"controller", "rewind", [](Settings& s) -> Buttons& { return s.toolButtons[2]; }},
};

// A fault on a line: the file is ignored.
struct LineFault {
    // Says what is wrong without saying where; ParseSettings puts the path and the line number in
    // front.
    std::string message;
};

// '\r' is trimmed too, so a file with Windows line ends reads the same. Text of nothing but blanks
// gives an empty string.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : std::string(text.substr(first, last - first + 1));
}

// A sign, a space or an empty text does not count as digits.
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

// What a list holds, by SDL's names: keys (scancodes) or a controller's buttons. A name is
// looked up without regard to case; a number stands for a code that has no name of its own.
template <typename Code>
struct CodeNames;

template <>
struct CodeNames<SDL_Scancode> {
    // Used in the message about an unknown name.
    static constexpr const char* kWhat = "key";
    // One past the highest code, so ReadCode takes numbers up to kCount - 1.
    static constexpr int kCount = SDL_NUM_SCANCODES;
    // SDL gives an empty string for a scancode without a name, and WrittenCode then falls back to
    // the number.
    static std::string NameOf(SDL_Scancode code) { return SDL_GetScancodeName(code); }
    static std::optional<SDL_Scancode> Named(const std::string& name) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        return code == SDL_SCANCODE_UNKNOWN ? std::nullopt : std::optional(code);
    }
};

template <>
struct CodeNames<SDL_GameControllerButton> {
    static constexpr const char* kWhat = "controller button";
    static constexpr int kCount = SDL_CONTROLLER_BUTTON_MAX;
    static std::string NameOf(SDL_GameControllerButton button) {
        const char* name = SDL_GameControllerGetStringForButton(button);
        // SDL answers null for a button without a name, and a std::string must not be made from
        // null.
        return name ? name : "";
    }
    static std::optional<SDL_GameControllerButton> Named(const std::string& name) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        return button == SDL_CONTROLLER_BUTTON_INVALID ? std::nullopt : std::optional(button);
    }
};

template <typename Code>
Code ReadCode(const ListItem& item) {
    using Names = CodeNames<Code>;
    if (std::optional<Code> named = Names::Named(item.text)) {
        return *named;
    }
    if (!item.quoted && IsDigits(item.text)) {
        return static_cast<Code>(ParseWhole(item.text, 0, Names::kCount - 1));
    }
    throw LineFault{std::string("unknown ") + Names::kWhat + " " + QuotedPiece(item.text)};
}

// An empty value gives an empty list, which is how a file takes away every binding of a row. One
// bad item throws, and none of the list is used.
template <typename Code>
std::vector<Code> ReadCodes(const std::string& value) {
    std::vector<Code> codes;
    for (const ListItem& item : SplitList(value)) {
        codes.push_back(ReadCode<Code>(item));
    }
    return codes;
}

// Tries a written form on the real reader: it must give back exactly this one code. The comma
// key's bare name fails, since the split leaves no items, but the same name in quotes passes.
template <typename Code>
bool ReadsBackAs(const std::string& written, Code code) {
    try {
        return ReadCodes<Code>(written) == std::vector<Code>{code};
    } catch (const LineFault&) {
        return false;
    }
}

// A code as the list reader takes it back: its name, else its name quoted (a name with a ','),
// else its number in three digits ("001"), which no digit key's name can be taken for.
template <typename Code>
std::string WrittenCode(Code code) {
    const std::string name = CodeNames<Code>::NameOf(code);
    if (!name.empty()) {
        for (const std::string& form : {name, '"' + name + '"'}) {
            if (ReadsBackAs(form, code)) {
                return form;
            }
        }
    }
    std::string number = std::to_string(code);
    // Code 1 becomes "001" and 45 becomes "045", while 300 stays as it is. The size is unsigned,
    // so the test keeps the subtraction from wrapping for longer numbers.
    return number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
}

// False means that no row has this section and name, so the caller can try the other table. A
// known name with a bad value throws instead. The list is replaced, not added to, so the last of
// several lines for one name counts.
template <typename Code>
bool SetList(std::span<const BoundList<Code>> lists, Settings& settings, const std::string& section,
             const std::string& key, const std::string& value) {
    for (const BoundList<Code>& list : lists) {
        if (section == list.section && key == list.name) {
            list.in(settings) = ReadCodes<Code>(value);
            return true;
        }
    }
    return false;
}

// Writes the rows of one section and nothing for a section that has none. An empty list still gets
// its line, as "pause =", since without it the next load would bring the default keys back.
template <typename Code>
void WriteLists(std::span<const BoundList<Code>> lists, Settings& settings,
                const std::string& section, std::string* text) {
    for (const BoundList<Code>& list : lists) {
        if (section != list.section) {
            continue;
        }
        *text += std::string(list.name) + " =";
        const char* separator = " ";
        for (Code code : list.in(settings)) {
            *text += separator + WrittenCode(code);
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

// The whole of an open file, or why it cannot be had.
bool ReadWhole(int fd, std::string* text, std::string* why) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        *why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *why = "not a regular file";
        return false;
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(kLargestFile / 1024) + " KiB";
    if (status.st_size > kLargestFile) {
        *why = tooLarge + " (" + std::to_string(status.st_size) + " bytes)";
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            *why = std::strerror(errno);
            return false;
        }
        text->append(buffer, static_cast<std::size_t>(got));
        // A file may give more than its size said (it grows, or it is made as it is read).
        if (static_cast<off_t>(text->size()) > kLargestFile) {
            *why = tooLarge;
            return false;
        }
    }
}

bool WriteWhole(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A new file beside `path` under a name of its own, open for writing: two copies of the game
// saving at once never write into one file, nor take each other's away.
int OpenTemporary(const std::string& path, std::string* name) {
    static std::atomic<unsigned> made{0};
    for (;;) {
        *name = path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        const int fd =
            open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Reads exactly size bytes at offset, or fails.
bool ReadAt(int fd, char* bytes, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

constexpr std::size_t kChunk = 1 << 16;

// Whether the file at `other` holds the `size` bytes of the open file `fd`.
bool SameBytes(int fd, off_t size, const std::string& other) {
    const int otherFd = open(other.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (otherFd < 0) {
        return false;
    }
    struct stat status {};
    bool same = fstat(otherFd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == size;
    std::vector<char> mine(kChunk);
    std::vector<char> theirs(kChunk);
    for (off_t at = 0; same && at < size; at += static_cast<off_t>(kChunk)) {
        const auto part = static_cast<std::size_t>(std::min<off_t>(size - at, kChunk));
        same = ReadAt(fd, mine.data(), part, at) && ReadAt(otherFd, theirs.data(), part, at) &&
               std::memcmp(mine.data(), theirs.data(), part) == 0;
    }
    close(otherFd);
    return same;
}

// The `size` bytes of `from` into `to`, on the disk.
bool CopyWhole(int from, off_t size, int to) {
    std::vector<char> bytes(kChunk);
    for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
        const auto part = static_cast<std::size_t>(std::min<off_t>(size - at, kChunk));
        if (!ReadAt(from, bytes.data(), part, at) ||
            !WriteWhole(to, std::string_view(bytes.data(), part))) {
            return false;
        }
    }
    return fsync(to) == 0;
}

// Keeps the broken file at path as path.bak (.bak2, ... when that is taken), unless a backup
// there holds its bytes already: however often saving fails, a broken file has one backup. A
// backup is whole or is not there at all; an empty file has nothing to keep.
bool KeepBrokenFile(const std::string& path, std::string* error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        return true;  // nothing of the player's there to lose: the new file takes its place
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    std::string backup = path + ".bak";
    for (int n = 2; fd >= 0; ++n) {
        const int backupFd =
            open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (backupFd < 0 && errno == EEXIST) {
            if (SameBytes(fd, status.st_size, backup)) {
                close(fd);
                return true;
            }
            backup = path + ".bak" + std::to_string(n);
            continue;
        }
        bool kept = backupFd >= 0 && CopyWhole(fd, status.st_size, backupFd);
        int keptErrno = errno;
        if (backupFd >= 0) {
            if (close(backupFd) != 0 && kept) {
                kept = false;
                keptErrno = errno;
            }
            if (!kept) {
                unlink(backup.c_str());
            }
        }
        close(fd);
        if (kept) {
            return true;
        }
        *error = "cannot keep the old file as " + backup + ": " + std::strerror(keptErrno);
        return false;
    }
    *error = "cannot keep the old file as " + backup + ": " + std::strerror(errno);
    return false;
}

}  // namespace

// The table is static, so the span stays valid for the whole run; the same holds for ButtonLists.
std::span<const BoundList<SDL_Scancode>> KeyLists() {
    return kKeyLists;
}

std::span<const BoundList<SDL_GameControllerButton>> ButtonLists() {
    return kButtonLists;
}

// Fills the defaults by asking the built-in maps about each button and scancode in turn. The keys
// lists stay empty, since the file's game keys add to the built-in ones, while the tools' lists
// start full because the file replaces them.
Settings::Settings() {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        for (int i = 0; i < kGameKeyCount; ++i) {
            // The leading :: picks the free function. The member of the same name would search the
            // lists that are being filled here.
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
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const auto scancode = static_cast<SDL_Scancode>(s);
        for (int i = 0; i < kPracticeToolCount; ++i) {
            if (::PracticeToolOfScancode(scancode) == kPracticeTools[i]) {
                toolKeys[i].push_back(scancode);
            }
        }
    }
}

// Looks through the tools in the order of kPracticeTools, so a key bound to two of them works the
// first. The three lookups after this one go the same way.
std::optional<PracticeTool> Settings::PracticeToolOfScancode(SDL_Scancode scancode) const {
    for (int i = 0; i < kPracticeToolCount; ++i) {
        for (SDL_Scancode bound : toolKeys[i]) {
            if (bound == scancode) {
                return kPracticeTools[i];
            }
        }
    }
    return std::nullopt;
}

std::optional<PracticeTool> Settings::PracticeToolOfButton(SDL_GameControllerButton button) const {
    for (int i = 0; i < kPracticeToolCount; ++i) {
        for (SDL_GameControllerButton bound : toolButtons[i]) {
            if (bound == button) {
                return kPracticeTools[i];
            }
        }
    }
    return std::nullopt;
}

// Finds only what the settings bind. Nothing found does not mean that the key is no game key: the
// event code then turns to the built-in map.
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

// A variable that is unset, empty or not an absolute path is passed over. With HOME as
// /home/player and no XDG_CONFIG_HOME the result is /home/player/.config/fuselark/settings.ini;
// with neither there is no path at all.
std::optional<std::string> SettingsPath() {
    auto absolute = [](const char* variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable);
        return value != nullptr && value[0] == '/' ? std::optional<std::string>(value)
                                                   : std::nullopt;
    };
    std::optional<std::string> dir = absolute("XDG_CONFIG_HOME");
    if (!dir) {
        dir = absolute("HOME");
        if (!dir) {
            return std::nullopt;
        }
        *dir += "/.config";
    }
    return *dir + "/fuselark/settings.ini";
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

// Writes every setting, defaults included, in the form that ParseSettings reads. The order follows
// kSections, and list names are quoted or numbered where WrittenCode finds it needed.
std::string SettingsText(const Settings& settings) {
    Settings lists = settings;  // the lists' fields are reached through the tables
    std::string text =
        "# Fuselark's settings, written by the game when one is changed in its window.\n"
        "# The command line wins over them. Keys are scancode names (the key's place on\n"
        "# the keyboard, whatever the layout); the game's add to the arrows and Enter, the\n"
        "# practice tools' (pause, step, rewind) replace their own. A name with a ',' in it\n"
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
            text += "# the practice tools (pause, single step, rewind), as --practice\n";
            text += std::string("practice = ") + (settings.practice ? "yes" : "no") + "\n";
            text += "# no: the menus answer only taps, as on the handheld\n";
            text += std::string("menu-keys = ") + (settings.menuKeys ? "yes" : "no") + "\n";
        } else if (std::string_view(section) == "screenshots") {
            text += "# folder empty: the pictures folder\n";
            // Written without quotes, since SetValue takes the rest of the line as the folder.
            text += "folder = " + settings.screenshotFolder + "\n";
        }
        WriteLists(KeyLists(), lists, section, &text);
        WriteLists(ButtonLists(), lists, section, &text);
    }
    return text;
}

LoadedSettings LoadSettings(const std::string& path) {
    // Not blocking: a pipe in the file's place must not hold the game up.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // No file, or a plain file where a folder should be, is the ordinary case of having no
    // settings: the defaults come back without a problem to report.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return {};
    }
    std::string text;
    std::string why;
    bool whole = false;
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        whole = ReadWhole(fd, &text, &why);
        close(fd);
    }
    if (!whole) {
        // The file is there but could not be read, so the defaults go back together with the
        // reason.
        LoadedSettings unreadable;
        unreadable.exists = true;
        unreadable.problem = path + ": cannot read: " + why;
        return unreadable;
    }
    return ParseSettings(path, text);
}

bool SaveSettings(const std::string& path, const Settings& settings, bool brokenBefore,
                  std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& what) {
        *error = path + ": cannot save the settings: " + what;
        return false;
    };
    // Only the calls that report through an error_code: none of them throws.
    std::error_code code;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, code);
    if (code) {
        return fail(code.message());
    }
    std::string why;
    if (brokenBefore && !KeepBrokenFile(path, &why)) {
        return fail(why);
    }
    std::string partial;
    const int fd = OpenTemporary(path, &partial);
    if (fd < 0) {
        return fail(std::strerror(errno));
    }
    // On the disk before it takes the old file's place, so that a crash leaves one or the other.
    const bool written = WriteWhole(fd, SettingsText(settings)) && fsync(fd) == 0;
    const int writeErrno = errno;
    if (close(fd) != 0 || !written) {
        const int closeErrno = written ? errno : writeErrno;
        unlink(partial.c_str());
        return fail(std::strerror(closeErrno));
    }
    if (rename(partial.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(partial.c_str());
        return fail(std::strerror(renameErrno));
    }
    // The rename itself on the disk; a folder that cannot be synced costs nothing but that.
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}
