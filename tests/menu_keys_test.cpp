// The keyboard's menus on the game's screens: the focus goes to the nearest button in the
// direction pressed, the way out is Exit or NO, a tap lands at the focused button's centre; a
// key is the menus' only while the game waits on a menu, and its repeats and release go where
// its press went; in play the back key asks to quit, and quits when asked again soon after.
#include "platform/toolkit/menu_keys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/game_window.h"

namespace {

using enum MenuKey;
using To = KeyRoute::To;

UINT VirtualKeyOf(MenuKey key) {
    constexpr UINT kKeys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_ESCAPE};
    return kKeys[static_cast<int>(key)];
}

class MenuKeysTest : public GameWindowTest {
 protected:
    MenuKeys menus;
    std::uint64_t now = 1000;

    // A key pressed and let go while the game waits; where the press went.
    KeyRoute Press(MenuKey key) {
        const KeyRoute route = menus.Route(KeyForGame(true, VirtualKeyOf(key)), true, now);
        EXPECT_EQ(menus.Route(KeyForGame(false, VirtualKeyOf(key)), true, now).to,
                  route.to == To::Game ? To::Game : To::Host);
        return route;
    }
    std::string Focused() const {
        const std::optional<MenuButton> focus = menus.Focus(true);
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
        menus = MenuKeys{};
        for (MenuKey key : c.keys) {
            EXPECT_EQ(Press(key).to, To::Host);
        }
        EXPECT_EQ(Focused(), c.focused);
    }
}

TEST_F(MenuKeysTest, ATapLandsAtTheFocusedButtonsCentreOnceAHeldKeyAndTheStylusHidesTheMark) {
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_EQ(Press(Back).to, To::Host);
    const KeyRoute tap = menus.Route(KeyForGame(true, VK_RETURN), true, now);
    EXPECT_EQ(tap.to, To::Tap);
    EXPECT_EQ(tap.x, (177 + 221) / 2);  // Exit, 177..221 x 236..244
    EXPECT_EQ(tap.y, (236 + 244) / 2);
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_RETURN), true, now).to, To::Host) << "a repeat";
    EXPECT_EQ(menus.Route(KeyForGame(false, VK_RETURN), true, now).to, To::Host);
    EXPECT_EQ(Focused(), "Exit");
    EXPECT_EQ(menus.Focus(false), std::nullopt) << "not while the game is in one of its pauses";
    menus.StylusUsed();
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_EQ(Press(Down).to, To::Host) << "the first key shows the focus again";
    EXPECT_EQ(Focused(), "Exit");
    EXPECT_EQ(menus.Route(KeyForGame(true, 'A'), true, now).to, To::Game) << "not a menu key";
}

// The Start pause: the title is still the screen, but the game sleeps.
TEST_F(MenuKeysTest, AKeyPressedInAPauseIsTheGamesWithItsRepeatsAndItsRelease) {
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_RIGHT), false, now).to, To::Game);
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_RIGHT), true, now).to, To::Game) << "a repeat";
    EXPECT_EQ(menus.Route(KeyForGame(false, VK_RIGHT), true, now).to, To::Game);
    EXPECT_EQ(menus.Route(KeyForMenus(true, Back, true), false, now).to, To::Host)
        << "the game has no key for a controller's back button";

    // Pressed on the menu, let go at the end of a pause: the menu's.
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_LEFT), true, now).to, To::Host);
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_LEFT), false, now).to, To::Host);
    game.screenState = kScreenPlaying;
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_LEFT), true, now).to, To::Host);
    EXPECT_EQ(menus.Route(KeyForGame(false, VK_LEFT), false, now).to, To::Host);
    EXPECT_EQ(menus.Route(KeyForGame(false, VK_UP), true, now).to, To::Game)
        << "a release whose press nobody saw";
}

TEST_F(MenuKeysTest, InPlayTheKeysAreTheGamesAndBackTwiceSoonQuits) {
    game.screenState = kScreenPlaying;
    for (UINT key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}) {
        EXPECT_EQ(menus.Route(KeyForGame(true, key), true, now).to, To::Game);
        EXPECT_EQ(menus.Route(KeyForGame(false, key), true, now).to, To::Game);
    }
    EXPECT_EQ(Focused(), "(none)");

    EXPECT_EQ(menus.Route(KeyForGame(true, VK_ESCAPE), true, now).to, To::Host);
    EXPECT_EQ(menus.Hint(now), kQuitHintOfKeyboard);
    EXPECT_EQ(menus.Route(KeyForGame(true, VK_ESCAPE), true, now + 10).to, To::Host)
        << "a held key's repeats never quit";
    EXPECT_EQ(menus.Route(KeyForGame(false, VK_ESCAPE), true, now + 20).to, To::Host);
    EXPECT_EQ(menus.Hint(now + kQuitHintMs), "");
    now += kQuitHintMs;  // too late: it only asks again
    EXPECT_EQ(Press(Back).to, To::Host);
    EXPECT_EQ(menus.Hint(now), kQuitHintOfKeyboard);
    now += kQuitHintMs - 1;
    const KeyRoute quit = menus.Route(KeyForMenus(true, Back, true), true, now);
    EXPECT_EQ(quit.to, To::Tap);
    EXPECT_EQ(quit.x, (126 + 150) / 2);  // Quit, 126..150 x 261..293
    EXPECT_EQ(quit.y, (261 + 293) / 2);
    EXPECT_EQ(menus.Hint(now), "");

    EXPECT_EQ(menus.Route(KeyForMenus(false, Back, true), true, now).to, To::Host);
    EXPECT_EQ(menus.Route(KeyForMenus(true, Back, true), true, now + 500).to, To::Host);
    EXPECT_EQ(menus.Hint(now + 500), kQuitHintOfController);
}

}  // namespace
