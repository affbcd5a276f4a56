// Menus without a stylus, the host's: on a screen that answers only taps (the title, the help
// pages, the continue prompt, a dialog over the main window), the direction keys move a focus
// from button to button, the nearest in that direction, and the tap key taps the focused one:
// the game receives a stylus press and its release at the button's centre, as from a stylus,
// and records them so. The back key focuses the way out (Exit on the title, NO on the prompt,
// OK elsewhere). The buttons are the game's own tap regions (GameTapRegions) and the open
// dialog's push buttons, never numbers of the host's.
//
// Promises:
// - On a screen with the control pad (play), and whenever no menu shows, every key is the
//   game's as before; a key whose press was the game's has its release go to the game too,
//   and one whose press was the menu's, the menu's.
// - The focus mark shows only once a menu key has been used, and goes when the stylus is.
// - A menu comes back with the focus where it was left: on About after the About dialog.
// - Only live input goes through here: scripts and recordings keep their keys.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/types.h"

enum class MenuKey { Left, Up, Right, Down, Tap, Back };

// The menu key a virtual key stands for: the arrows, Enter and Escape.
std::optional<MenuKey> MenuKeyOf(UINT virtualKey);

// A button of a menu, bounds inclusive, in client pixels.
struct MenuButton {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    const char* name = "";
};

class MenuKeys {
 public:
    // tap(x, y) gives the game a stylus press and its release at a client pixel.
    explicit MenuKeys(std::function<void(int x, int y)> tap) : tap_(std::move(tap)) {}

    // Whether the key's press or release was the menu's (the game then gets nothing of it).
    bool KeyDown(MenuKey key);
    bool KeyUp(MenuKey key);
    // The same for a game key's press or release: whether the menu took it.
    bool Key(bool down, UINT virtualKey);
    // The stylus was used: the mark goes until the next menu key.
    void StylusUsed() { shown_ = false; }

    // The button the focus stands on, while the mark shows.
    std::optional<MenuButton> Focus() const;

 private:
    // The buttons of the menu showing now (none: no menu) and which menu it is.
    std::vector<MenuButton> Buttons(int* menu) const;
    // The focused button of these, the menu's first when the menu is new.
    std::size_t Focused(const std::vector<MenuButton>& buttons, int menu);
    void Move(const std::vector<MenuButton>& buttons, MenuKey direction);

    std::function<void(int x, int y)> tap_;
    int menu_ = 0;  // which menu the focus is on: a screen's value, or kDialogMenu
    bool hasMenu_ = false;
    std::size_t focus_ = 0;
    bool shown_ = false;
    std::set<MenuKey> taken_;  // keys held whose press was the menu's
    // Where the focus stood on each menu left: it stands there again on coming back (on the
    // title after About, the help pages or a game).
    std::map<int, std::size_t> remembered_;
};
