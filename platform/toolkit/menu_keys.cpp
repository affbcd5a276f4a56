/*
 * Turns key presses into focus moves and taps on whatever buttons the game shows at that moment.
 * Each press asks Buttons for the current list, lets Focused settle which entry has the focus,
 * then moves, taps or seeks a way out. The focus is an index into that list, so it is checked
 * against the list's size whenever the list is fetched anew. An empty list means no menu, and the
 * key is left to the game.
 */
#include "platform/toolkit/menu_keys.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/backend.h"
#include "platform/inspect.h"

namespace {

// The menu of an open dialog; the game's screens are numbered from 0 up.
constexpr int kDialogMenu = -1;

// The way out of a menu, by the game's names of its buttons.
constexpr const char* kWaysOut[] = {"Exit", "NO", "OK"};
// Equal to none of kWaysOut, so Back leaves the focus of a dialog where it stands.
constexpr const char* kDialogButton = "button";

int CentreX(const MenuButton& b) {
    return (b.left + b.right) / 2;
}
int CentreY(const MenuButton& b) {
    return (b.top + b.bottom) / 2;
}

}  // namespace

std::optional<MenuKey> MenuKeyOf(UINT virtualKey) {
    switch (virtualKey) {
        case VK_LEFT:
            return MenuKey::Left;
        case VK_UP:
            return MenuKey::Up;
        case VK_RIGHT:
            return MenuKey::Right;
        case VK_DOWN:
            return MenuKey::Down;
        case VK_RETURN:
            return MenuKey::Tap;
        case VK_ESCAPE:
            return MenuKey::Back;
        default:
            return std::nullopt;
    }
}

std::vector<MenuButton> MenuKeys::Buttons(int* menu) const {
    std::vector<MenuButton> buttons;
    // An open dialog comes first: while it shows, the screen's own regions are not offered.
    const std::vector<RECT> dialog = OpenDialogButtons();
    if (!dialog.empty()) {
        *menu = kDialogMenu;
        for (const RECT& r : dialog) {
            // A RECT excludes its right and bottom while a MenuButton includes them: 10 to 50
            // becomes 10 to 49.
            buttons.push_back({r.left, r.top, r.right - 1, r.bottom - 1, kDialogButton});
        }
        return buttons;
    }
    const TapRegionTable& regions = GameTapRegions();
    *menu = *regions.screen;
    for (int i = 0; i < regions.count; ++i) {
        const TapRegionInfo& region = regions.regions[i];
        if (region.screen != *menu) {
            continue;
        }
        if (region.pad) {
            // One such region is enough: buttons already gathered for this screen are discarded
            // too.
            return {};  // the control pad's screen: the keys are the game's
        }
        buttons.push_back({region.left, region.top, region.right, region.bottom, region.name});
    }
    return buttons;
}

std::size_t MenuKeys::Focused(const std::vector<MenuButton>& buttons, int menu) {
    if (!hasMenu_ || menu != menu_) {
        if (hasMenu_) {
            // Saved under the old menu's number, so this must come before menu_ changes.
            remembered_[menu_] = focus_;
        }
        hasMenu_ = true;
        menu_ = menu;
        const auto before = remembered_.find(menu);
        focus_ = before != remembered_.end() ? before->second : 0;
    }
    // A remembered index may be too large if the menu now has fewer buttons.
    if (focus_ >= buttons.size()) {
        focus_ = 0;
    }
    return focus_;
}

// To the nearest button in that direction, a step across counting twice a step along: of
// those within 45 degrees of it, else of all that lie that way.
void MenuKeys::Move(const std::vector<MenuButton>& buttons, MenuKey direction) {
    // Needs the list that Focused has just seen, so that focus_ is a valid index.
    const MenuButton& from = buttons[focus_];
    for (const bool withinTheCone : {true, false}) {
        long best = std::numeric_limits<long>::max();
        std::size_t found = buttons.size();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const long dx = CentreX(buttons[i]) - CentreX(from);
            const long dy = CentreY(buttons[i]) - CentreY(from);
            const bool sideways = direction == MenuKey::Left || direction == MenuKey::Right;
            const bool backwards = direction == MenuKey::Left || direction == MenuKey::Up;
            const long along = (sideways ? dx : dy) * (backwards ? -1 : 1);
            const long across = std::labs(sideways ? dy : dx);
            // For Right from (50,50), a button at (90,60) scores 40 + 2 * 10 = 60. One at (60,65)
            // scores only 40 but lies outside the 45 degrees, so the first pass takes the former.
            const long score = along + 2 * across;
            // Requiring a positive distance also rules out the focused button itself; on equal
            // scores the earlier button stays. If neither pass finds one, the focus does not move.
            if (along > 0 && (!withinTheCone || across <= along) && score < best) {
                best = score;
                found = i;
            }
        }
        if (found < buttons.size()) {
            focus_ = found;
            return;
        }
    }
}

bool MenuKeys::KeyDown(MenuKey key) {
    int menu = 0;
    const std::vector<MenuButton> buttons = Buttons(&menu);
    if (buttons.empty()) {
        return false;
    }
    // Noted even if the key ends up changing nothing, so that its release is kept from the game as
    // well.
    taken_.insert(key);
    Focused(buttons, menu);
    const bool wasShown = shown_;
    shown_ = true;
    switch (key) {
        case MenuKey::Tap:
            // Unlike a direction, Tap acts at once even if the mark was hidden.
            tap_(CentreX(buttons[focus_]), CentreY(buttons[focus_]));
            break;
        case MenuKey::Back:
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                for (const char* wayOut : kWaysOut) {
                    if (std::strcmp(buttons[i].name, wayOut) == 0) {
                        focus_ = i;
                    }
                }
            }
            break;
        default:
            if (wasShown) {  // the first key only shows where the focus stands
                Move(buttons, key);
            }
            break;
    }
    return true;
}

bool MenuKeys::KeyUp(MenuKey key) {
    // Asks only who took the press: a tap may have closed the menu before its key is released.
    return taken_.erase(key) > 0;
}

bool MenuKeys::Key(bool down, UINT virtualKey) {
    const std::optional<MenuKey> key = MenuKeyOf(virtualKey);
    return key && (down ? KeyDown(*key) : KeyUp(*key));
}

// Finds the same button Focused would, but without switching menus, so that drawing the mark does
// not alter what is remembered.
std::optional<MenuButton> MenuKeys::Focus() const {
    if (!shown_) {
        return std::nullopt;
    }
    int menu = 0;
    const std::vector<MenuButton> buttons = Buttons(&menu);
    if (buttons.empty()) {
        return std::nullopt;
    }
    std::size_t focus = 0;
    if (hasMenu_ && menu == menu_) {
        focus = focus_;
    } else if (const auto before = remembered_.find(menu); before != remembered_.end()) {
        focus = before->second;
    }
    return buttons[focus < buttons.size() ? focus : 0];
}
