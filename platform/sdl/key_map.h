// Which keys reach the game and as which virtual keys, and which keys the desktop window keeps
// for itself (fullscreen, screenshot, Ctrl+Q to close). Constants only, no SDL calls. The
// buttons' and the practice tools' defaults are both editions' (default_keys.h).
#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>
#include <optional>

#include "platform/desktop/default_keys.h"
#include "platform/types.h"

enum class HostKey { None, GameKey, ToggleFullscreen, Screenshot, Close };

struct KeyMeaning {
    HostKey kind = HostKey::None;
    UINT virtualKey = 0;  // for GameKey
};

// A key press. Every key but the window's own (F11, F12, Alt+Enter, Ctrl+Q) reaches the game as its
// virtual key: the five game keys, and every other key, which the game answers by closing its
// key gate until the release. Repeats of a held key stay key presses (the game ignores them
// itself); the window's own keys act once per press.
KeyMeaning MeaningOfKeyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers, bool repeat);

// The virtual key a key reaches the game as, for presses and releases alike: by what the key
// means on the keyboard's layout, else by where it sits (letters, digits and punctuation on a
// layout of another script). None for the window's own F11 and F12, and for keys that have no
// virtual key.
std::optional<UINT> VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode);
