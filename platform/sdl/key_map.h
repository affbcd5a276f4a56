// Which keys and controller buttons are the handheld's five game keys, and which keys the
// desktop window keeps for itself (fullscreen, screenshot, Ctrl+Q to close). Constants only, no SDL
// calls.
#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>
#include <optional>

#include "platform/types.h"

enum class HostKey { None, GameKey, ToggleFullscreen, Screenshot, Close };

struct KeyMeaning {
    HostKey kind = HostKey::None;
    UINT virtualKey = 0;  // for GameKey
};

// A key press. Repeats of a held game key stay game keys (the game ignores them itself); the
// window's own keys act once per press.
KeyMeaning MeaningOfKeyDown(SDL_Keycode key, Uint16 modifiers, bool repeat);

// The virtual key of a game key, for presses and releases alike.
std::optional<UINT> GameKeyOf(SDL_Keycode key);

// The virtual key of a controller button: the d-pad and the south button.
std::optional<UINT> GameKeyOfButton(SDL_GameControllerButton button);
