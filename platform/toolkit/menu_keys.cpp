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
constexpr const char* kDialogButton = "button";
constexpr const char* kQuitButton = "Quit";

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

PlayerKey KeyForGame(bool down, UINT virtualKey, bool controller) {
    return {down, virtualKey, MenuKeyOf(virtualKey), controller};
}

PlayerKey KeyForMenus(bool down, MenuKey key, bool controller) {
    return {down, 0, key, controller};
}

MenuKeys::Menu MenuKeys::MenuNow() {
    Menu menu;
    const std::vector<RECT> dialog = OpenDialogButtons();
    if (!dialog.empty()) {
        menu.id = kDialogMenu;
        for (const RECT& r : dialog) {
            menu.buttons.push_back({r.left, r.top, r.right - 1, r.bottom - 1, kDialogButton});
        }
        return menu;
    }
    const TapRegionTable& regions = GameTapRegions();
    menu.id = *regions.screen;
    bool pad = false;
    for (int i = 0; i < regions.count; ++i) {
        const TapRegionInfo& region = regions.regions[i];
        if (region.screen != menu.id) {
            continue;
        }
        const MenuButton button = {region.left, region.top, region.right, region.bottom,
                                   region.name};
        if (region.pad) {
            pad = true;
            if (std::strcmp(region.name, kQuitButton) == 0) {
                menu.quit = button;
            }
        } else {
            menu.buttons.push_back(button);
        }
    }
    if (pad) {
        menu.buttons.clear();  // the control pad's screen: the keys are the game's
    }
    return menu;
}

std::size_t MenuKeys::Focused(const Menu& menu) {
    if (!hasMenu_ || menu.id != menu_) {
        if (hasMenu_) {
            remembered_[menu_] = focus_;
        }
        hasMenu_ = true;
        menu_ = menu.id;
        const auto before = remembered_.find(menu.id);
        focus_ = before != remembered_.end() ? before->second : 0;
    }
    if (focus_ >= menu.buttons.size()) {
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

bool MenuKeys::Act(const Menu& menu, MenuKey key, bool repeat, bool wasShown) {
    const std::vector<MenuButton>& buttons = menu.buttons;
    Focused(menu);
    switch (key) {
        case MenuKey::Tap:
            return !repeat;
        case MenuKey::Back:
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                for (const char* wayOut : kWaysOut) {
                    if (std::strcmp(buttons[i].name, wayOut) == 0) {
                        focus_ = i;
                    }
                }
            }
            return false;
        default:
            if (wasShown) {  // the first key only shows where the focus stands
                Move(buttons, key);
            }
            return false;
    }
}

KeyRoute MenuKeys::QuitAsked(const MenuButton& quit, bool controller, std::uint64_t nowMs) {
    if (hintEndsAt_ && nowMs < *hintEndsAt_) {
        hintEndsAt_.reset();
        return {KeyRoute::To::Tap, CentreX(quit), CentreY(quit)};
    }
    hintEndsAt_ = nowMs + kQuitHintMs;
    hintOfController_ = controller;
    return {KeyRoute::To::Host};
}

KeyRoute MenuKeys::Route(const PlayerKey& key, bool gameWaits, std::uint64_t nowMs) {
    const KeyRoute toGame = {key.virtualKey != 0 ? KeyRoute::To::Game : KeyRoute::To::Host};
    const std::pair<UINT, int> which = {key.virtualKey,
                                        key.menu ? static_cast<int>(*key.menu) : -1};
    const auto held = held_.find(which);
    if (!key.down) {
        if (held == held_.end()) {
            return toGame;  // a release whose press came before the menus saw keys
        }
        const bool host = held->second;
        held_.erase(held);
        return host ? KeyRoute{KeyRoute::To::Host} : toGame;
    }
    const bool wasShown = shown_;
    shown_ = true;
    const bool repeat = held != held_.end();
    if (repeat && !held->second) {
        return toGame;
    }
    if (gameWaits && key.menu) {
        const Menu menu = MenuNow();
        if (!menu.buttons.empty()) {
            held_[which] = true;
            if (Act(menu, *key.menu, repeat, wasShown)) {
                const MenuButton& button = menu.buttons[focus_];
                return {KeyRoute::To::Tap, CentreX(button), CentreY(button)};
            }
            return {KeyRoute::To::Host};
        }
        if (menu.quit && *key.menu == MenuKey::Back) {
            held_[which] = true;
            return repeat ? KeyRoute{KeyRoute::To::Host}
                          : QuitAsked(*menu.quit, key.controller, nowMs);
        }
    }
    if (repeat) {
        return {KeyRoute::To::Host};  // the host's press, where the host has nothing to do
    }
    held_[which] = toGame.to == KeyRoute::To::Host;
    return toGame;
}

std::optional<MenuButton> MenuKeys::Focus(bool gameWaits) const {
    if (!shown_ || !gameWaits) {
        return std::nullopt;
    }
    const Menu menu = MenuNow();
    if (menu.buttons.empty()) {
        return std::nullopt;
    }
    std::size_t focus = 0;
    if (hasMenu_ && menu.id == menu_) {
        focus = focus_;
    } else if (const auto before = remembered_.find(menu.id); before != remembered_.end()) {
        focus = before->second;
    }
    return menu.buttons[focus < menu.buttons.size() ? focus : 0];
}

std::string_view MenuKeys::Hint(std::uint64_t nowMs) const {
    if (!hintEndsAt_ || nowMs >= *hintEndsAt_ || !MenuNow().quit) {
        return {};  // gone by itself, or play is over (a life lost to the last)
    }
    return hintOfController_ ? kQuitHintOfController : kQuitHintOfKeyboard;
}

std::optional<std::uint64_t> MenuKeys::HintEndsAt() const {
    return hintEndsAt_;
}
