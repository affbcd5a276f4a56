// What the player changes in the window is written at once; the command line's choices for one
// start are not; a broken file is kept once and an unwritable one reported once.
#include "platform/desktop/settings_keeper.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsKeeperTest : public ::testing::Test {
 protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fuselark_keeper_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "fuselark");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path() const { return (folder / "fuselark" / "settings.ini").string(); }
    std::string Text() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Settings Written() const { return LoadSettings(Path()).settings; }

    fs::path folder;
};

}  // namespace

TEST_F(SettingsKeeperTest, EachChangeInTheWindowIsWrittenAtOnce) {
    SettingsKeeper keeper(Path(), LoadSettings(Path()));
    const WindowState opened{2, false, 0};  // scale 0: the largest that fits, here 2
    EXPECT_EQ(keeper.WindowChanged(opened, {2, true, 0}), "");  // F11
    Settings expected;
    expected.fullscreen = true;
    EXPECT_TRUE(Written() == expected) << Text();
    EXPECT_EQ(keeper.WindowChanged(opened, {2, false, 0}), "");  // F11 again
    EXPECT_EQ(keeper.WindowChanged(opened, {3, false, 1}), "");  // resized, moved
    expected.fullscreen = false;
    expected.scale = 3;
    expected.display = 1;
    EXPECT_TRUE(Written() == expected) << Text();
    EXPECT_TRUE(keeper.Kept() == expected);
}

TEST_F(SettingsKeeperTest, TheCommandLinesChoicesForOneStartAreNotWrittenBack) {
    std::ofstream(Path()) << "[window]\nscale = 3\ndisplay = 1\n";
    const std::string before = Text();
    SettingsKeeper keeper(Path(), LoadSettings(Path()));
    // --scale 1 --fullscreen, on the only display there is.
    const WindowState opened{1, true, 0};
    EXPECT_EQ(keeper.WindowChanged(opened, {1, false, 0}), "");  // F11: as the file says
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(keeper.WindowChanged(opened, {1, true, 0}), "");  // F11: now the player's choice
    Settings expected;
    expected.scale = 3;
    expected.display = 1;
    expected.fullscreen = true;
    EXPECT_TRUE(Written() == expected) << Text();
}

TEST_F(SettingsKeeperTest, ABrokenFileIsKeptOnceAndAFailureToldOnce) {
    std::ofstream(Path()) << "[window]\nscale = lots\n";
    SettingsKeeper keeper(Path(), LoadSettings(Path()));
    const WindowState opened{2, false, 0};
    EXPECT_EQ(keeper.WindowChanged(opened, {2, true, 0}), "");
    EXPECT_EQ(keeper.WindowChanged(opened, {3, true, 0}), "");
    EXPECT_TRUE(fs::exists(Path() + ".bak"));
    EXPECT_FALSE(fs::exists(Path() + ".bak2")) << "the file written was taken for broken";
    EXPECT_EQ(Written().scale, 3);

    fs::remove_all(folder / "fuselark");
    std::ofstream(folder / "fuselark") << "a file where the folder should be";
    SettingsKeeper unwritable(Path(), LoadSettings(Path()));
    EXPECT_EQ(unwritable.WindowChanged(opened, {2, true, 0}).rfind(Path() + ": cannot save", 0),
              0u);
    EXPECT_EQ(unwritable.WindowChanged(opened, {2, false, 0}), "");
    EXPECT_EQ(unwritable.WindowChanged(opened, {3, false, 0}), "");
}
