// The keyboard's menus on the game's screens: the focus goes to the nearest button in the
// direction pressed, the way out is Exit or NO, a tap lands at the focused button's centre,
// and on the play screen every key stays the game's.
#include "platform/toolkit/menu_keys.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/game_window.h"

namespace {

using enum MenuKey;

class MenuKeysTest : public GameWindowTest {
 protected:
    MenuKeys menus{[this](int x, int y) { taps.push_back({x, y}); }};
    std::vector<POINT> taps;

    std::string Focused() const {
        const std::optional<MenuButton> focus = menus.Focus();
        return focus ? focus->name : "(none)";
    }
};

TEST_F(MenuKeysTest, TheFocusGoesToTheNearestButtonThatWay) {
    struct Case {
        std::int16_t screen;
        std::vector<MenuKey> keys;
        const char* focused;
    };
    const Case cases[] = {
        {kScreenTitle, {Down}, "Start"},  // the first key only shows the focus
        {kScreenTitle, {Right, Right}, "Exit"},
        {kScreenTitle, {Right, Down}, "About"},
        {kScreenTitle, {Right, Right, Down}, "Help"},
        {kScreenTitle, {Right, Right, Down, Left}, "About"},
        {kScreenTitle, {Right, Down, Up}, "Start"},
        {kScreenTitle, {Right, Left}, "Start"},  // nothing further left: it stays
        {kScreenTitle, {Right, Down, Right}, "Help"},
        {kScreenTitle, {Back}, "Exit"},
        {kScreenHelp1, {Right, Left, Down}, "Forward"},
        {kScreenHelp2, {Up, Right}, "OK"},
        {kScreenHelp2, {Up, Right, Left}, "Back"},
        {kScreenContinue, {Up}, "YES"},
        {kScreenContinue, {Up, Right}, "NO"},
        {kScreenContinue, {Back}, "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        game.screenState = c.screen;
        MenuKeys fresh{[](int, int) {}};
        for (MenuKey key : c.keys) {
            EXPECT_TRUE(fresh.KeyDown(key));
            EXPECT_TRUE(fresh.KeyUp(key));
        }
        const std::optional<MenuButton> focus = fresh.Focus();
        EXPECT_EQ(focus ? focus->name : "(none)", std::string(c.focused));
    }
}

TEST_F(MenuKeysTest, ATapLandsAtTheFocusedButtonsCentreAndTheStylusHidesTheMark) {
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_TRUE(menus.Key(true, VK_ESCAPE));
    EXPECT_TRUE(menus.Key(true, VK_RETURN));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].x, (177 + 221) / 2);  // Exit, 177..221 x 236..244
    EXPECT_EQ(taps[0].y, (236 + 244) / 2);
    EXPECT_TRUE(menus.Key(false, VK_RETURN));
    EXPECT_FALSE(menus.Key(false, VK_RETURN)) << "a release the menu did not see";
    menus.StylusUsed();
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_FALSE(menus.Key(true, 'A')) << "not a menu key";
}

TEST_F(MenuKeysTest, OnThePlayScreenEveryKeyIsTheGames) {
    EXPECT_TRUE(menus.Key(true, VK_LEFT));  // the title
    game.screenState = kScreenPlaying;
    EXPECT_EQ(Focused(), "(none)");
    for (UINT key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_ESCAPE}) {
        EXPECT_FALSE(menus.Key(true, key));
    }
    EXPECT_TRUE(menus.Key(false, VK_LEFT)) << "its press was the title's";
    EXPECT_FALSE(menus.Key(false, VK_UP)) << "its press was the game's";
    EXPECT_TRUE(taps.empty());
}

}  // namespace
