// The settings file: each rule of its format, what is written reads back the same (every key
// and button), whatever stands in the file's place, saving, and where the file is.
#include "platform/desktop/settings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/desktop/another_user.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a missing backup shows up as a failed comparison with its expected text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFile : public ::testing::Test {
 protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fuselark_settings_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // A test that stops early may leave this folder without any rights, and remove_all could
        // not empty it then. The folder may also not exist, so the error goes to a variable
        // instead of being thrown.
        fs::permissions(folder / "fuselark", fs::perms::owner_all, ignored);
        fs::remove_all(folder);
    }
    std::string Path() const { return (folder / "fuselark" / "settings.ini").string(); }

    // The names in the settings' folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "fuselark")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    // Takes the errors of the permission changes made for cleaning up; nothing reads it.
    std::error_code ignored;
};

// While it lives, no file of this process may grow past `bytes`: a disk that is full there.
class FullDisk {
 public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, SIG_DFL);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

 private:
    rlimit saved_{};
};

}  // namespace

TEST(Settings, DefaultsAreTheGameWithoutTheFile) {
    const Settings defaults;
    // 0 stands for the largest scale that fits, not for a size of its own.
    EXPECT_EQ(defaults.scale, 0);
    EXPECT_FALSE(defaults.fullscreen);
    EXPECT_FALSE(defaults.pauseWhenUnfocused);
    EXPECT_TRUE(defaults.screenshotFolder.empty());
    EXPECT_EQ(defaults.GameKeyOfScancode(SDL_SCANCODE_A), std::nullopt);
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), VK_LEFT);
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_A), VK_RETURN);
    // B has to stay without a game key by default: the routing in the menus test tries a button as
    // Back only after GameKeyOfButton has given nothing.
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_B), std::nullopt);
    EXPECT_FALSE(defaults.practice);
    EXPECT_EQ(defaults.PracticeToolOfScancode(SDL_SCANCODE_P), PracticeTool::Pause);
    EXPECT_EQ(defaults.PracticeToolOfScancode(SDL_SCANCODE_PAUSE), PracticeTool::Pause);
    EXPECT_EQ(defaults.PracticeToolOfScancode(SDL_SCANCODE_N), PracticeTool::Step);
    EXPECT_EQ(defaults.PracticeToolOfScancode(SDL_SCANCODE_BACKSPACE), PracticeTool::Rewind);
    EXPECT_EQ(defaults.PracticeToolOfScancode(SDL_SCANCODE_A), std::nullopt);
    EXPECT_EQ(defaults.PracticeToolOfButton(SDL_CONTROLLER_BUTTON_START), PracticeTool::Pause);
    EXPECT_EQ(defaults.PracticeToolOfButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
              PracticeTool::Rewind);
}

// One file sets values in all four sections, so a value that ends up in the wrong section or
// disturbs another would show. It also mixes CRLF with LF line ends and a missing space around
// '='.
TEST(Settings, AGoodFileGivesItsValues) {
    const LoadedSettings loaded = ParseSettings("s.ini",
                                                "# mine\n"
                                                "[window]\n"
                                                "scale = 4\n"
                                                "fullscreen = yes\r\n"
                                                "display=1\n"
                                                "pause-when-unfocused = on\n"
                                                "practice = yes\n"
                                                "\n"
                                                "[keys]\n"
                                                "left = A, Keypad 4\n"
                                                "return = Space\n"
                                                "up = 26\n"
                                                "rewind = R, Delete\n"
                                                "[controller]\n"
                                                "return = b, x\n"
                                                "down =\n"
                                                "pause = back\n"
                                                "[screenshots]\n"
                                                "folder = /tmp/shots #1\n");
    // A refused file gives plain defaults, so going on after a problem would only add a misleading
    // failure for each value below.
    ASSERT_EQ(loaded.problem, "");
    const Settings& s = loaded.settings;
    EXPECT_EQ(s.scale, 4);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.display, 1);
    EXPECT_TRUE(s.pauseWhenUnfocused);
    EXPECT_EQ(s.GameKeyOfScancode(SDL_SCANCODE_A), VK_LEFT);
    EXPECT_EQ(s.GameKeyOfScancode(SDL_SCANCODE_KP_4), VK_LEFT);
    EXPECT_EQ(s.GameKeyOfScancode(SDL_SCANCODE_SPACE), VK_RETURN);
    EXPECT_EQ(s.GameKeyOfScancode(SDL_SCANCODE_W), VK_UP);  // scancode 26
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_X), VK_RETURN);
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_A), std::nullopt);  // replaced
    // An empty value clears the list, while a setting that is left out, like "up" here, keeps its
    // default.
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), std::nullopt);
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_UP), VK_UP);  // not given: default
    // The " #1" belongs to the value, as '#' opens a comment only at the start of a line.
    EXPECT_EQ(s.screenshotFolder, "/tmp/shots #1");
    EXPECT_TRUE(s.practice);
    EXPECT_EQ(s.PracticeToolOfScancode(SDL_SCANCODE_R), PracticeTool::Rewind);
    EXPECT_EQ(s.PracticeToolOfScancode(SDL_SCANCODE_DELETE), PracticeTool::Rewind);
    EXPECT_EQ(s.PracticeToolOfScancode(SDL_SCANCODE_BACKSPACE), std::nullopt);  // replaced
    EXPECT_EQ(s.PracticeToolOfScancode(SDL_SCANCODE_N), PracticeTool::Step);    // the default
    EXPECT_EQ(s.PracticeToolOfButton(SDL_CONTROLLER_BUTTON_BACK), PracticeTool::Pause);
    // "pause = back" takes the place of the default list, so Start no longer pauses.
    EXPECT_EQ(s.PracticeToolOfButton(SDL_CONTROLLER_BUTTON_START), std::nullopt);
}

// Each rule of the format: a file it accepts, with the value it gives, and beside it the nearest
// file it refuses, with its line. A refused file gives the defaults whole.
TEST(Settings, EachRuleOfTheFormatAcceptsItsFileAndRefusesTheNearestOther) {
    using Change = std::function<void(Settings&)>;
    const Change nothing = [](Settings&) {};
    const std::string lastButton = std::to_string(SDL_CONTROLLER_BUTTON_MAX - 1);
    struct Case {
        std::string text;
        Change value;         // accepted: what it sets
        std::string problem;  // refused: the line
    };
    const Case cases[] = {
        // Comments stand on lines of their own, after '#' or ';'.
        {"[window]\n# scale = 9\n", nothing, ""},
        {"[window]\nscale = 2 # two\n", {}, "s.ini:2: '2 # two' is not a whole number from 0 to 8"},
        {"[window]\n; scale = 9\n", nothing, ""},
        {"[window]\nscale = 2 ; two\n", {}, "s.ini:2: '2 ; two' is not a whole number from 0 to 8"},
        // Blank lines, spaces, tabs and CRLF line ends do not matter.
        {"\n [ window ] \r\n\tscale=2\t\r\n\r\n", [](Settings& s) { s.scale = 2; }, ""},
        {"[window\nscale = 2\n", {}, "s.ini:1: a section is written [name]"},
        // The four sections, and settings only within them.
        {"[keys]\n[window]\n[controller]\n[screenshots]\n", nothing, ""},
        {"[sound]\n", {}, "s.ini:1: unknown section [sound]"},
        {"scale = 2\n[window]\n", {}, "s.ini:1: a setting before any [section]"},
        {"[window]\nscale 2\n", {}, "s.ini:2: expected NAME = VALUE"},
        {"[window]\nzoom = 2\n", {}, "s.ini:2: unknown setting 'zoom' in [window]"},
        {"[keys]\nscale = 2\n", {}, "s.ini:2: unknown setting 'scale' in [keys]"},
        {"[window]\nfolder = /tmp\n", {}, "s.ini:2: unknown setting 'folder' in [window]"},
        // The last value of a setting wins.
        {"[window]\nscale = 2\nscale = 3\n", [](Settings& s) { s.scale = 3; }, ""},
        // Switches: yes, true, on, 1 and no, false, off, 0, as written.
        {"[window]\nfullscreen = no\nfullscreen = true\npause-when-unfocused = off\n"
         "pause-when-unfocused = on\n",
         [](Settings& s) { s.fullscreen = s.pauseWhenUnfocused = true; }, ""},
        {"[window]\nfullscreen = 1\nfullscreen = false\npause-when-unfocused = yes\n"
         "pause-when-unfocused = 0\n",
         nothing, ""},
        {"[window]\nfullscreen = Yes\n", {}, "s.ini:2: 'Yes' is not yes or no"},
        // Whole numbers within their bounds.
        {"[window]\nscale = 8\ndisplay = 63\n",
         [](Settings& s) {
             s.scale = 8;
             s.display = 63;
         },
         ""},
        {"[window]\nscale = 9\n", {}, "s.ini:2: '9' is not a whole number from 0 to 8"},
        {"[window]\ndisplay = 64\n", {}, "s.ini:2: '64' is not a whole number from 0 to 63"},
        {"[window]\nscale = 1\nscale = 0\n", nothing, ""},
        {"[window]\nscale = -1\n", {}, "s.ini:2: '-1' is not a whole number from 0 to 8"},
        {"[window]\nscale = +2\n", {}, "s.ini:2: '+2' is not a whole number from 0 to 8"},
        {"[window]\nscale = 2x\n", {}, "s.ini:2: '2x' is not a whole number from 0 to 8"},
        {"[window]\nscale =\n", {}, "s.ini:2: '' is not a whole number from 0 to 8"},
        // Keys by SDL's names in any case; a digit is that digit's key, more digits a number.
        {"[keys]\nleft = A, keypad 4\n",
         [](Settings& s) {
             s.keys[0] = {SDL_SCANCODE_A, SDL_SCANCODE_KP_4};
         },
         ""},
        {"[keys]\nleft = A, Nope\n", {}, "s.ini:2: unknown key 'Nope'"},
        {"[keys]\nup = 1, 26, 001, 000, 511\n",
         [](Settings& s) {
             s.keys[1] = {SDL_SCANCODE_1, SDL_SCANCODE_W, static_cast<SDL_Scancode>(1),
                          SDL_SCANCODE_UNKNOWN, static_cast<SDL_Scancode>(511)};
         },
         ""},
        {"[keys]\nup = 512\n", {}, "s.ini:2: '512' is not a whole number from 0 to 511"},
        // A name in double quotes may hold a ',' and is only ever a name.
        {"[keys]\nright = \"Keypad ,\" , \",\"\n",
         [](Settings& s) {
             s.keys[2] = {SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_COMMA};
         },
         ""},
        {"[keys]\nright = Keypad ,\n", {}, "s.ini:2: unknown key 'Keypad'"},
        {"[keys]\nright = \"Keypad ,\n", {}, "s.ini:2: a quoted name has no closing '\"'"},
        {"[keys]\nright = \"A\" B\n", {}, "s.ini:2: expected ',' after the quoted name \"A\""},
        {"[keys]\nright = \"26\"\n", {}, "s.ini:2: unknown key '26'"},
        // An empty list is no key; empty items are nothing.
        {"[keys]\ndown =\nreturn = Space,, ,Tab,\n",
         [](Settings& s) {
             s.keys[4] = {SDL_SCANCODE_SPACE, SDL_SCANCODE_TAB};
         },
         ""},
        // A controller's list replaces the default; buttons by name or number.
        {"[controller]\nreturn = b, X\nleft =\nup = " + lastButton + "\n",
         [](Settings& s) {
             s.buttons[4] = {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X};
             s.buttons[0] = {};
             s.buttons[1] = {static_cast<SDL_GameControllerButton>(SDL_CONTROLLER_BUTTON_MAX - 1)};
         },
         ""},
        {"[controller]\nleft = trigger\n", {}, "s.ini:2: unknown controller button 'trigger'"},
        {"[controller]\nleft = " + std::to_string(SDL_CONTROLLER_BUTTON_MAX) + "\n",
         {},
         "s.ini:2: '" + std::to_string(SDL_CONTROLLER_BUTTON_MAX) +
             "' is not a whole number from 0 to " + lastButton},
        // The folder is the text as it stands.
        {"[screenshots]\nfolder = ~/shots #1, \"x\"\n",
         [](Settings& s) { s.screenshotFolder = "~/shots #1, \"x\""; }, ""},
        // A control byte is refused where it stands (a CRLF line end is no control byte), and
        // a message quotes a short piece of a value, whatever the value holds.
        {"[keys]\nleft = A\0Z\n"s, {}, "s.ini:2: control byte 0x00 at column 9"},
        {"[window]\nscale = \x1B[2J\n", {}, "s.ini:2: control byte 0x1B at column 9"},
        {"[window]\nscale = 2\r3\r\n", {}, "s.ini:2: control byte 0x0D at column 10"},
        {"# \x7F\n", {}, "s.ini:1: control byte 0x7F at column 3"},
        {"[window]\nscale = " + std::string(1 << 20, '9') + "\n",
         {},
         "s.ini:2: '" + std::string(40, '9') + "...' is not a whole number from 0 to 8"},
        {"[keys]\nleft = " + std::string(39, 'x') + "\xC3\xA9 and more\n",
         {},
         "s.ini:2: unknown key '" + std::string(39, 'x') + "...'"},
        // A UTF-8 byte-order mark is skipped at the start of the file only.
        {"\xEF\xBB\xBF[window]\nscale = 2\n", [](Settings& s) { s.scale = 2; }, ""},
        {"[window]\n\xEF\xBB\xBFscale = 2\n",
         {},
         "s.ini:2: unknown setting '\xEF\xBB\xBFscale' in [window]"},
    };
    for (const Case& c : cases) {
        const LoadedSettings loaded = ParseSettings("s.ini", c.text);
        EXPECT_EQ(loaded.problem, c.problem) << c.text;
        Settings expected;
        if (c.value) {
            c.value(expected);
        }
        EXPECT_TRUE(loaded.settings == expected) << c.text << "\ngave:\n"
                                                 << SettingsText(loaded.settings);
    }
}

// Every scancode and every button, in every list there is, comes back from what is written:
// names that hold a ',' or that name an earlier key too ("Return"), and keys without a name.
TEST(Settings, EveryKeyAndButtonInEveryListReadsBackTheSame) {
    // Generic because the key lists and the button lists hold different element types. It needs
    // from each entry a section, a name and in(), which returns a reference to that entry's vector
    // inside the given Settings.
    auto roundTrip = [](const auto& lists, int count) {
        for (const auto& list : lists) {
            using Code = typename std::remove_reference_t<decltype(list.in(
                std::declval<Settings&>()))>::value_type;
            Settings all;
            // Drops the defaults, so that the list ends up holding each code exactly once, in
            // ascending order.
            list.in(all).clear();
            for (int code = 0; code < count; ++code) {
                Settings one;
                // Just this one list changes and the others keep their defaults. The comparison
                // below therefore also fails if writing this list disturbs another.
                list.in(one) = {static_cast<Code>(code)};
                list.in(all).push_back(static_cast<Code>(code));
                // The text has to name the code without doubt. If a name shared with an earlier
                // key were written, reading would give that earlier key and the comparison would
                // fail.
                const LoadedSettings back = ParseSettings("s.ini", SettingsText(one));
                EXPECT_EQ(back.problem, "") << list.section << " " << list.name << " " << code;
                EXPECT_TRUE(back.settings == one)
                    << list.section << " " << list.name << " " << code << ":\n"
                    << SettingsText(one);
            }
            // All codes together on one line test what single ones cannot: that the separators
            // between names, quoted names and numbers split the line back into the same items in
            // the same order.
            const LoadedSettings back = ParseSettings("s.ini", SettingsText(all));
            EXPECT_EQ(back.problem, "");
            EXPECT_TRUE(back.settings == all) << list.section << " " << list.name;
        }
    };
    // The counts are exclusive ends, so the codes run from 0 to one below each constant.
    roundTrip(KeyLists(), SDL_NUM_SCANCODES);
    roundTrip(ButtonLists(), SDL_CONTROLLER_BUTTON_MAX);
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    Settings s;
    s.scale = 2;
    s.fullscreen = true;
    s.display = 1;
    s.pauseWhenUnfocused = true;
    // The last of these keys has a comma in its name, so it must be written in a way that does not
    // split it in two.
    s.keys[0] = {SDL_SCANCODE_A, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_COMMA};
    s.buttons[4] = {SDL_CONTROLLER_BUTTON_B};
    // An emptied list must be written as an empty value. If it were left out, reading would bring
    // back the default button.
    s.buttons[1] = {};
    s.screenshotFolder = "/home/p/Shots, #2";
    const LoadedSettings loaded = ParseSettings("s.ini", SettingsText(s));
    EXPECT_EQ(loaded.problem, "");
    EXPECT_TRUE(loaded.settings == s) << SettingsText(s);
    // The defaults must survive as well, since saving one change writes out settings that are
    // otherwise untouched.
    EXPECT_TRUE(ParseSettings("s.ini", SettingsText(Settings())).settings == Settings());
}

TEST_F(SettingsFile, AMissingFileIsTheDefaultsAndNoProblem) {
    const LoadedSettings loaded = LoadSettings(Path());
    // Absence is told apart from a problem: the caller learns that there is no file, but gets
    // nothing to report. Here even the folder around it is missing.
    EXPECT_FALSE(loaded.exists);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_TRUE(loaded.settings == Settings());
}

// Whatever stands where the file should be, reading it is one line at most and the defaults,
// and saving over it either works or is one line, losing nothing.
TEST_F(SettingsFile, WhatStandsInTheFilesPlaceIsNeverFatal) {
    // Each row puts something at the settings path, then gives the exact outcome of reading it and
    // of saving over it.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string problem;  // of reading it; "" when it is read
        std::string error;    // of saving over it; "" when that works
        // True when the row has to run through AnotherUser. Root is not stopped by permission
        // bits, so taking its own rights away would not produce the error.
        bool anotherUser = false;
    };
    // The endings that rows add, such as "Is a directory", are mostly the C library's own error
    // texts, so they depend on its wording.
    const std::string cannotRead = Path() + ": cannot read: ";
    const std::string cannotSave = Path() + ": cannot save the settings: ";
    // The link in the first row points to its own name, so following it never ends. The pipe
    // matters for another reason: opening one for reading normally waits for a writer, so it has
    // to be refused without hanging. Both can be replaced by saving; a folder cannot.
    const Case cases[] = {
        {"a loop of links", [&] { fs::create_symlink("settings.ini", Path()); },
         cannotRead + "Too many levels of symbolic links", ""},
        {"a folder", [&] { fs::create_directories(Path()); }, cannotRead + "Is a directory",
         cannotSave + "Is a directory"},
        {"a pipe nobody writes to", [&] { mkfifo(Path().c_str(), 0600); },
         cannotRead + "not a regular file", ""},
        {"a file in a folder that cannot be entered",
         [&] {
             // The content is valid, so the row can fail only because of the folder's rights.
             std::ofstream(Path()) << "[window]\nscale = 2\n";
             // Leaves rights to the owner alone, which is enough to shut out a different user.
             fs::permissions(folder / "fuselark", fs::perms::owner_all);
             if (AnotherUser::Possible()) {
                 return;  // the other user may not enter the folder
             }
             // With no other user to run as, the process takes the folder's rights away from
             // itself.
             fs::permissions(folder / "fuselark", fs::perms::none);
         },
         cannotRead + "Permission denied", cannotSave + "Permission denied",
         AnotherUser::Possible()},
        {"a file that starts with a byte-order mark",
         [&] { std::ofstream(Path()) << "\xEF\xBB\xBF[window]\nscale = 2\n"; }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, because the end of the loop removes it along with whatever the
        // row put there.
        fs::create_directories(folder / "fuselark");
        c.arrange();
        // Packs the outcome into one string of three lines, the form that both ways of running it
        // give back: the reading problem, the saving error, and the scale if the file was read.
        // The byte-order mark row gives two empty lines and then "2"; the folder row gives two
        // messages and an empty last line.
        auto readThenSave = [&] {
            const LoadedSettings loaded = LoadSettings(Path());
            std::string error;
            Settings changed = loaded.settings;
            // Differs from the default and from what the rows write, so the check after saving can
            // tell that the new settings really arrived.
            changed.fullscreen = true;
            // The third argument says that what stands there could not be read, which asks for it
            // to be kept as a backup before it is replaced.
            const bool saved = SaveSettings(Path(), changed, !loaded.problem.empty(), &error);
            return loaded.problem + "\n" + (saved ? "" : error) + "\n" +
                   (loaded.problem.empty() ? std::to_string(loaded.settings.scale) : "");
        };
        const std::string outcome =
            c.anotherUser ? AnotherUser(AnotherUser::Folders::Checked, readThenSave).First()
                          : readThenSave();
        // The scale is always "2" where there is one, since the row that is read without a problem
        // sets scale = 2.
        EXPECT_EQ(outcome, c.problem + "\n" + c.error + "\n" + (c.problem.empty() ? "2" : ""));
        // Reading back works only if an ordinary file now stands in the place of the link or the
        // pipe.
        if (c.error.empty()) {
            EXPECT_TRUE(LoadSettings(Path()).settings.fullscreen);
        }
        // A folder without rights could not be emptied, so they are given back before the removal.
        fs::permissions(folder / "fuselark", fs::perms::owner_all, ignored);
        fs::remove_all(folder / "fuselark");
    }
}

// A file larger than any settings file is refused by its size before a byte of it is read,
// and one that gives more than its size said (a file of the system's, made as it is read) as
// soon as it has given too much.
TEST_F(SettingsFile, AFileTooLargeIsRefusedUnread) {
    fs::create_directories(folder / "fuselark");
    std::ofstream(Path()) << "[window]\n";
    fs::resize_file(Path(), (1 << 20) + 1);
    EXPECT_EQ(LoadSettings(Path()).problem,
              Path() + ": cannot read: it is larger than 1024 KiB (1048577 bytes)");

    // A process's environment, read from /proc, has no size: one of 1.2 MB.
    std::vector<std::string> variables;
    for (int i = 0; i < 12; ++i) {
        variables.push_back("V" + std::to_string(i) + "=" + std::string(100000, 'x'));
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    char sleep[] = "sleep";
    char seconds[] = "60";
    char* arguments[] = {sleep, seconds, nullptr};
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execve("/bin/sleep", arguments, environment.data());
        _exit(127);
    }
    close(started[1]);
    char byte;
    EXPECT_EQ(read(started[0], &byte, 1), 0) << "the write end closes when sleep starts";
    close(started[0]);
    const std::string environmentFile = "/proc/" + std::to_string(child) + "/environ";
    EXPECT_EQ(LoadSettings(environmentFile).problem,
              environmentFile + ": cannot read: it is larger than 1024 KiB");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST_F(SettingsFile, SavingMakesTheFolderAndKeepsABrokenFileAsABackup) {
    Settings s;
    s.scale = 3;
    std::string error;
    ASSERT_TRUE(SaveSettings(Path(), s, false, &error)) << error;
    EXPECT_TRUE(LoadSettings(Path()).settings == s);

    // Each broken file is kept once, beside the backups of the ones before it.
    for (const char* backup : {".bak", ".bak2"}) {
        const std::string brokenText = "[window]\nscale = lots" + std::string(backup) + "\n";
        std::ofstream(Path()) << brokenText;
        ASSERT_NE(LoadSettings(Path()).problem, "");
        ASSERT_TRUE(SaveSettings(Path(), s, true, &error)) << error;
        EXPECT_EQ(ReadAll(Path() + backup), brokenText) << backup;
        EXPECT_TRUE(LoadSettings(Path()).settings == s);
    }
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"settings.ini", "settings.ini.bak", "settings.ini.bak2"}));
}

// Saves that keep failing over a broken file (the disk is full) leave one backup of it, whole,
// or none at all; never an empty one, never another of the same file.
TEST_F(SettingsFile, SavesThatKeepFailingKeepOneWholeBackup) {
    const std::string brokenText = "[window]\nscale = lots\n";
    fs::create_directories(folder / "fuselark");
    std::ofstream(Path()) << brokenText;
    Settings s;
    s.fullscreen = true;
    std::string error;
    {
        const FullDisk full(0);  // not a byte more: no backup can be made
        for (int press = 0; press < 10; ++press) {
            EXPECT_FALSE(SaveSettings(Path(), s, true, &error));
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
    {
        const FullDisk full(brokenText.size());  // room for the backup, not the new file
        for (int press = 0; press < 10; ++press) {
            EXPECT_FALSE(SaveSettings(Path(), s, true, &error));
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings.ini", "settings.ini.bak"}));
    EXPECT_EQ(ReadAll(Path() + ".bak"), brokenText);
    EXPECT_EQ(ReadAll(Path()), brokenText) << "nothing is lost";
    ASSERT_TRUE(SaveSettings(Path(), s, true, &error)) << error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings.ini", "settings.ini.bak"}));
    EXPECT_TRUE(LoadSettings(Path()).settings == s);
}

// Two copies of the game saving at once: every save works, and a reader only ever finds one
// whole file or the other.
TEST_F(SettingsFile, TwoCopiesSavingAtOnceNeverTearTheFile) {
    std::atomic<int> failed{0};
    std::atomic<bool> saving{true};
    std::string problem;
    auto saveOften = [&](int scale) {
        Settings s;
        s.scale = scale;
        s.keys[0] = std::vector<int>(40 * scale, SDL_SCANCODE_A);  // files of two sizes
        std::string error;
        for (int i = 0; i < 60; ++i) {
            failed += SaveSettings(Path(), s, false, &error) ? 0 : 1;
        }
    };
    std::thread reader([&] {
        while (saving && problem.empty()) {
            const LoadedSettings loaded = LoadSettings(Path());
            if (!loaded.problem.empty() ||
                (loaded.exists && loaded.settings.keys[0].size() != 40u * loaded.settings.scale)) {
                problem = loaded.problem.empty() ? "a file of both" : loaded.problem;
            }
        }
    });
    std::thread first(saveOften, 1);
    std::thread second(saveOften, 2);
    first.join();
    second.join();
    saving = false;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"}) << "a temporary file was left";
}

TEST_F(SettingsFile, AnUnwritablePlaceIsOneLineAndLeavesTheFileAlone) {
    // A plain file under the folder's name makes it impossible to create the folder or anything in
    // it, even for root, so this needs no change of rights.
    std::ofstream(folder / "fuselark") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(SaveSettings(Path(), Settings(), false, &error));
    // rfind with position 0 tests only how the message begins; the system's reason after it is
    // left open.
    EXPECT_EQ(error.rfind(Path() + ": cannot save the settings: ", 0), 0u) << error;
    EXPECT_EQ(ReadAll(folder / "fuselark"), "a file where the folder should be");
}

// SettingsPath reads the process environment, so each row changes the real variables, and these
// must be put back at the end for whatever runs later in the same process.
TEST(Settings, ThePathFollowsXdgConfigHomeElseHome) {
    struct Case {
        const char* config;  // null: unset
        const char* home;
        std::optional<std::string> path;
    };
    // An empty or relative value counts as unset, for both variables. With neither usable there is
    // no path at all, and the caller has to do without a file.
    const Case cases[] = {
        {"/xdg", "/h", "/xdg/fuselark/settings.ini"},
        {"", "/h", "/h/.config/fuselark/settings.ini"},
        {"relative", "/h", "/h/.config/fuselark/settings.ini"},  // only absolute paths count
        {nullptr, "/h", "/h/.config/fuselark/settings.ini"},
        {"/xdg", nullptr, "/xdg/fuselark/settings.ini"},
        {nullptr, nullptr, std::nullopt},  // not "/.config/..."
        {"", "", std::nullopt},
        {"relative", "relative", std::nullopt},
    };
    const char* home = std::getenv("HOME");
    // Copied into a string, since the pointer from getenv may no longer be valid once setenv
    // changes the variable. An unset variable is remembered as nullopt, so that it is not put back
    // as an empty one.
    const std::optional<std::string> savedHome =
        home ? std::optional<std::string>(home) : std::nullopt;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> savedConfig =
        config ? std::optional<std::string>(config) : std::nullopt;
    // Null removes the variable, because setenv needs a real string. The 1 lets it overwrite a
    // value that is already there.
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    // Both variables are set or removed in each row, so nothing carries over from the row before.
    for (const Case& c : cases) {
        set("XDG_CONFIG_HOME", c.config);
        set("HOME", c.home);
        // EXPECT rather than ASSERT: a failing row must not leave the test before the variables
        // are restored below.
        EXPECT_EQ(SettingsPath(), c.path)
            << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    set("HOME", savedHome ? savedHome->c_str() : nullptr);
    set("XDG_CONFIG_HOME", savedConfig ? savedConfig->c_str() : nullptr);
}
