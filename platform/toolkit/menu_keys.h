// Menus without a stylus, the host's: on a screen that answers only taps (the title, the help
// pages, the continue prompt, a dialog over the main window), the direction keys move a focus
// from button to button, the nearest in that direction, and the tap key taps the focused one:
// the game receives a stylus press and its release at the button's centre, as from a stylus,
// and records them so. The back key focuses the way out (Exit on the title, NO on the prompt,
// OK elsewhere); in play it asks to quit: a first press shows a hint, a second one soon after
// taps the control pad's quit button. The buttons are the game's own tap regions
// (GameTapRegions) and the open dialog's push buttons, never numbers of the host's.
//
// Every key and button of the player, from any host (a keyboard, a controller, a page's gamepad),
// comes here as a PlayerKey in its turn to enter the game's queue (the paced loop hands it over).
//
// Promises:
// - The menus act only while the game waits for input on a menu (at the top of its loop, or in
//   a dialog's). Inside one of the game's pauses, in play, and wherever no menu shows, a key is
//   the game's as it would be without them (a back button, which the game has no key for, then
//   does nothing); in play the back key alone is the host's, to quit.
// - A press, its repeats and its release go to one receiver, the one the press went to: a key
//   pressed while it is held already is its repeat. A held tap key taps once.
// - The focus mark shows only while the menus would act and the last key, button or stylus the
//   player used was a key or a button.
// - A menu comes back with the focus where it was left: on About after the About dialog.
// - Only live input goes through here: scripts and recordings keep their keys.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

enum class MenuKey { Left, Up, Right, Down, Tap, Back };

// The menu key a virtual key stands for: the arrows, Enter and Escape.
std::optional<MenuKey> MenuKeyOf(UINT virtualKey);

// A key or a button of the player, as a host reads it.
struct PlayerKey {
    bool down = true;
    UINT virtualKey = 0;          // what the game gets of it; 0: nothing
    std::optional<MenuKey> menu;  // what it does on a menu
    bool controller = false;      // a controller's button (the hint names it so)
};

// A key that reaches the game as that virtual key, and works the menus as MenuKeyOf says.
PlayerKey KeyForGame(bool down, UINT virtualKey, bool controller = false);
// A key the game never gets, for the menus only: a controller's back button, or a page's
// Escape.
PlayerKey KeyForMenus(bool down, MenuKey key, bool controller);

// A button of a menu, bounds inclusive, in client pixels.
struct MenuButton {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    const char* name = "";

    friend bool operator==(const MenuButton&, const MenuButton&) = default;
};

// What becomes of a key in its turn.
struct KeyRoute {
    enum class To {
        Game,  // it enters the queue as its virtual key
        Host,  // the host used it (or nobody wants it): nothing enters
        Tap,   // a stylus press and its release at (x, y) enter in its place
    };
    To to = To::Game;
    int x = 0;
    int y = 0;
};

// How long the quit hint stays, in real milliseconds: a second press of the back key in play
// within it quits.
constexpr std::uint64_t kQuitHintMs = 2000;
constexpr std::string_view kQuitHintOfKeyboard = "Esc again: quit to the title";
constexpr std::string_view kQuitHintOfController = "Back again: quit to the title";

class MenuKeys {
 public:
    // The key's turn to enter the queue, at real time nowMs. gameWaits: the game waits for input
    // (a menu may act); otherwise one of the game's pauses is ending, and a new press is the
    // game's.
    KeyRoute Route(const PlayerKey& key, bool gameWaits, std::uint64_t nowMs);
    // The stylus was used: the mark goes until the next key.
    void StylusUsed() { shown_ = false; }

    // The button the focus stands on, while the mark shows: the game waits on a menu.
    std::optional<MenuButton> Focus(bool gameWaits) const;
    // The hint showing at real time nowMs, while the play screen shows; empty: none. When it
    // goes by itself.
    std::string_view Hint(std::uint64_t nowMs) const;
    std::optional<std::uint64_t> HintEndsAt() const;

 private:
    // The menu showing now: its buttons (none: no menu), which menu it is, and, on the play
    // screen, the control pad's quit button.
    struct Menu {
        int id = 0;
        std::vector<MenuButton> buttons;
        std::optional<MenuButton> quit;
    };
    static Menu MenuNow();
    // The focused button of the menu, its first when the menu is new.
    std::size_t Focused(const Menu& menu);
    void Move(const std::vector<MenuButton>& buttons, MenuKey direction);
    // A press of a menu key the host takes, or a repeat of one; true when it taps. wasShown:
    // the mark showed before it (else the key only shows where the focus stands).
    bool Act(const Menu& menu, MenuKey key, bool repeat, bool wasShown);
    KeyRoute QuitAsked(const MenuButton& quit, bool controller, std::uint64_t nowMs);

    int menu_ = 0;  // which menu the focus is on: a screen's value, or kDialogMenu
    bool hasMenu_ = false;
    std::size_t focus_ = 0;
    bool shown_ = false;
    // The keys held and where their press went (true: the host): a key by its virtual key and
    // its menu key.
    std::map<std::pair<UINT, int>, bool> held_;
    // Where the focus stood on each menu left: it stands there again on coming back (on the
    // title after About, the help pages or a game).
    std::map<int, std::size_t> remembered_;
    std::optional<std::uint64_t> hintEndsAt_;
    bool hintOfController_ = false;
};
