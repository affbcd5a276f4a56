// The settings file: good, missing, broken and unwritable files, and what is written reads
// back the same.
#include "platform/sdl/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFile : public ::testing::Test {
 protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fuselark_settings_" + std::to_string(getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path() const { return (folder / "fuselark" / "settings.ini").string(); }

    fs::path folder;
};

TEST(Settings, DefaultsAreTheGameWithoutTheFile) {
    const Settings defaults;
    EXPECT_EQ(defaults.scale, 0);
    EXPECT_FALSE(defaults.fullscreen);
    EXPECT_FALSE(defaults.pauseWhenUnfocused);
    EXPECT_TRUE(defaults.screenshotFolder.empty());
    EXPECT_EQ(defaults.GameKeyOfScancode(SDL_SCANCODE_A), std::nullopt);
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), VK_LEFT);
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_A), VK_RETURN);
    EXPECT_EQ(defaults.GameKeyOfButton(SDL_CONTROLLER_BUTTON_B), std::nullopt);
}

TEST(Settings, AGoodFileGivesItsValues) {
    const LoadedSettings loaded = ParseSettings("s.ini",
                                                "# mine\n"
                                                "[window]\n"
                                                "scale = 4\n"
                                                "fullscreen = yes\r\n"
                                                "display=1\n"
                                                "pause-when-unfocused = on\n"
                                                "\n"
                                                "[keys]\n"
                                                "left = A, Keypad 4\n"
                                                "return = Space\n"
                                                "up = 26\n"
                                                "[controller]\n"
                                                "return = b, x\n"
                                                "down =\n"
                                                "[screenshots]\n"
                                                "folder = /tmp/shots #1\n");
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
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), std::nullopt);
    EXPECT_EQ(s.GameKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_UP), VK_UP);  // not given: default
    EXPECT_EQ(s.screenshotFolder, "/tmp/shots #1");
}

TEST(Settings, ABrokenFileIsIgnoredWholeAndNamesItsLine) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"[window]\nscale = 2\nscale = 9\n", "s.ini:3: '9' is not a whole number from 0 to 8"},
        {"[window]\nfullscreen = maybe\n", "s.ini:2: 'maybe' is not yes or no"},
        {"scale = 2\n", "s.ini:1: a setting before any [section]"},
        {"[window\n", "s.ini:1: a section is written [name]"},
        {"[sound]\nvolume = 3\n", "s.ini:1: unknown section [sound]"},
        {"[window]\nzoom = 2\n", "s.ini:2: unknown setting 'zoom' in [window]"},
        {"[window]\nscale 2\n", "s.ini:2: expected NAME = VALUE"},
        {"[keys]\nleft = Left, Nope\n", "s.ini:2: unknown key 'Nope'"},
        {"[keys]\nleft = 999\n", "s.ini:2: '999' is not a whole number from 1 to 511"},
        {"[controller]\nleft = trigger\n", "s.ini:2: unknown controller button 'trigger'"},
    };
    for (const Case& c : cases) {
        const LoadedSettings loaded = ParseSettings("s.ini", c.text);
        EXPECT_EQ(loaded.problem, c.problem) << c.text;
        EXPECT_TRUE(loaded.settings == Settings()) << c.text;
    }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    Settings s;
    s.scale = 2;
    s.fullscreen = true;
    s.display = 1;
    s.pauseWhenUnfocused = true;
    s.keys[0] = {SDL_SCANCODE_A, SDL_SCANCODE_KP_ENTER};
    s.buttons[4] = {SDL_CONTROLLER_BUTTON_B};
    s.buttons[1] = {};
    s.screenshotFolder = "/home/p/Shots";
    const LoadedSettings loaded = ParseSettings("s.ini", SettingsText(s));
    EXPECT_EQ(loaded.problem, "");
    EXPECT_TRUE(loaded.settings == s) << SettingsText(s);
    EXPECT_TRUE(ParseSettings("s.ini", SettingsText(Settings())).settings == Settings());
}

TEST_F(SettingsFile, AMissingFileIsTheDefaultsAndNoProblem) {
    const LoadedSettings loaded = LoadSettings(Path());
    EXPECT_FALSE(loaded.exists);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_TRUE(loaded.settings == Settings());
}

TEST_F(SettingsFile, SavingMakesTheFolderAndKeepsABrokenFileAsABackup) {
    Settings s;
    s.scale = 3;
    std::string error;
    ASSERT_TRUE(SaveSettings(Path(), s, false, &error)) << error;
    EXPECT_TRUE(LoadSettings(Path()).settings == s);

    std::ofstream(Path()) << "[window]\nscale = lots\n";
    const LoadedSettings broken = LoadSettings(Path());
    ASSERT_NE(broken.problem, "");
    for (const char* backup : {".bak", ".bak2"}) {
        ASSERT_TRUE(SaveSettings(Path(), s, true, &error)) << error;
        EXPECT_EQ(ReadAll(Path() + backup), "[window]\nscale = lots\n") << backup;
        EXPECT_TRUE(LoadSettings(Path()).settings == s);
        std::ofstream(Path()) << "[window]\nscale = lots\n";
    }
    EXPECT_FALSE(fs::exists(Path() + ".partial"));
}

TEST_F(SettingsFile, AnUnwritablePlaceIsOneLineAndLeavesTheFileAlone) {
    fs::create_directories(folder);
    std::ofstream(folder / "fuselark") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(SaveSettings(Path(), Settings(), false, &error));
    EXPECT_EQ(error.rfind(Path() + ": cannot save the settings: ", 0), 0u) << error;
    EXPECT_EQ(ReadAll(folder / "fuselark"), "a file where the folder should be");
}

TEST(Settings, ThePathFollowsXdgConfigHomeElseHome) {
    struct Case {
        const char* config;  // null: unset
        const char* path;
    };
    const Case cases[] = {
        {"/xdg", "/xdg/fuselark/settings.ini"},
        {"", "/h/.config/fuselark/settings.ini"},
        {"relative", "/h/.config/fuselark/settings.ini"},  // only absolute paths count
        {nullptr, "/h/.config/fuselark/settings.ini"},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("HOME", "/h", 1);
    for (const Case& c : cases) {
        if (c.config) {
            setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(SettingsPath(), c.path) << (c.config ? c.config : "(unset)");
    }
    setenv("HOME", home.c_str(), 1);
    if (config) {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
