/*
 * Checks the tables that turn SDL keys and controller buttons into Windows virtual keys and host
 * commands. Key presses go through MeaningOfKeyDown, which also weighs modifiers and repeats;
 * releases go through VirtualKeyOf, which sees only the key and its place; buttons go through
 * GameKeyOfButton. Each test walks a table of plain values and calls the mapping directly, so no
 * window or SDL start is needed and the rows do not depend on each other.
 */
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

// A press is either a host command or a key for the game, and the rows fix where one ends and the
// other begins. Enter is a game key until Alt is held, and Q until Ctrl is held, on either side of
// the keyboard, while Shift leaves a game key as it was.
TEST(KeyMap, KeyPresses) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        SDL_Scancode scancode;
        Uint16 modifiers;
        // True for the presses SDL generates while a key is held down. Game keys pass through
        // repeated, but a repeated command becomes None, so holding F11 does not flip fullscreen
        // back and forth.
        bool repeat;
        HostKey kind;
        // Stays 0 in every row whose kind is not GameKey, so a command must not carry a virtual
        // key along with it.
        UINT vk;
    };
    // Letters follow the keycode first: SDLK_a at the place of Q still gives 'A'. Only when the
    // keycode has no virtual key of its own does the scancode decide, as with 0x444 at the place
    // of A, which also gives 'A'. Letters and digits use their capital ASCII codes as virtual
    // keys, and the function and keypad keys run in sequence, so F10 is VK_F1 + 9 and keypad 7 is
    // VK_NUMPAD0 + 7.
    const Case cases[] = {
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, false, HostKey::GameKey, VK_LEFT},
        {"up", SDLK_UP, SDL_SCANCODE_UP, 0, false, HostKey::GameKey, VK_UP},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, false, HostKey::GameKey, VK_RIGHT},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, false, HostKey::GameKey, VK_DOWN},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, false, HostKey::GameKey, VK_RETURN},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, false, HostKey::GameKey,
         VK_RETURN},
        {"held arrow repeats", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, true, HostKey::GameKey, VK_RIGHT},
        {"shift does not change a game key", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, false,
         HostKey::GameKey, VK_UP},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, 0, false, HostKey::ToggleFullscreen, 0},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, false, HostKey::ToggleFullscreen,
         0},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false,
         HostKey::ToggleFullscreen, 0},
        {"held F11 toggles once", SDLK_F11, SDL_SCANCODE_F11, 0, true, HostKey::None, 0},
        {"held Alt+Enter toggles once", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true,
         HostKey::None, 0},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, false, HostKey::Screenshot, 0},
        {"held F12 shoots once", SDLK_F12, SDL_SCANCODE_F12, 0, true, HostKey::None, 0},
        {"Ctrl+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL, false, HostKey::Close, 0},
        {"right Ctrl+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RCTRL, false, HostKey::Close, 0},
        {"held Ctrl+Q closes once", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL, true, HostKey::None, 0},
        {"Q alone is a key for the game", SDLK_q, SDL_SCANCODE_Q, 0, false, HostKey::GameKey, 'Q'},
        // Every other key reaches the game, which closes its key gate on it.
        {"a", SDLK_a, SDL_SCANCODE_A, 0, false, HostKey::GameKey, 'A'},
        {"z with shift", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, false, HostKey::GameKey, 'Z'},
        {"a where a French keyboard has it", SDLK_a, SDL_SCANCODE_Q, 0, false, HostKey::GameKey,
         'A'},
        {"a letter of another script: by its place", 0x444, SDL_SCANCODE_A, 0, false,
         HostKey::GameKey, 'A'},
        {"0", SDLK_0, SDL_SCANCODE_0, 0, false, HostKey::GameKey, '0'},
        {"9", SDLK_9, SDL_SCANCODE_9, 0, false, HostKey::GameKey, '9'},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, false, HostKey::GameKey, VK_SPACE},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, false, HostKey::GameKey, VK_ESCAPE},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, false, HostKey::GameKey, VK_TAB},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, false, HostKey::GameKey, VK_BACK},
        {"shift alone", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, false, HostKey::GameKey,
         VK_SHIFT},
        {"control alone", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, false, HostKey::GameKey,
         VK_CONTROL},
        {"alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, false, HostKey::GameKey, VK_MENU},
        {"held escape repeats", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, true, HostKey::GameKey,
         VK_ESCAPE},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, false, HostKey::GameKey, VK_F1},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, false, HostKey::GameKey, VK_F1 + 9},
        {"F13", SDLK_F13, SDL_SCANCODE_F13, 0, false, HostKey::GameKey, VK_F13},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, false, HostKey::GameKey, VK_NUMPAD0},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, false, HostKey::GameKey, VK_NUMPAD0 + 7},
        {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, false, HostKey::GameKey, VK_ADD},
        {"home", SDLK_HOME, SDL_SCANCODE_HOME, 0, false, HostKey::GameKey, VK_HOME},
        {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, false, HostKey::GameKey, VK_NEXT},
        {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, false, HostKey::GameKey, VK_OEM_1},
        {"punctuation of another script: by its place", 0x436, SDL_SCANCODE_SEMICOLON, 0, false,
         HostKey::GameKey, VK_OEM_1},
        {"a key without a virtual key", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, false,
         HostKey::None, 0},
    };
    for (const Case& c : cases) {
        KeyMeaning m = MeaningOfKeyDown(c.key, c.scancode, c.modifiers, c.repeat);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // name tells which one failed.
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.virtualKey, c.vk) << c.what;
    }
}

// The release lookup gets neither modifiers nor a repeat flag, so it cannot tell Ctrl+Q from Q:
// letting go of Q gives 'Q' either way.
TEST(KeyMap, ReleasesAndControllerButtons) {
    struct Release {
        SDL_Keycode key;
        SDL_Scancode scancode;
        // No value means the game has no key to be told about, which is a different answer from a
        // virtual key of 0.
        std::optional<UINT> vk;
    };
    // Both keys that are commands without any modifier, F11 and F12, have no virtual key. Keypad
    // Enter gives VK_RETURN, matching its press, so a press and its release name the same key.
    const Release releases[] = {
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_q, SDL_SCANCODE_Q, 'Q'},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_F11, SDL_SCANCODE_F11, std::nullopt},
        {SDLK_F12, SDL_SCANCODE_F12, std::nullopt},
    };
    for (const Release& r : releases) {
        EXPECT_EQ(VirtualKeyOf(r.key, r.scancode), r.vk) << r.key;
    }

    struct Case {
        SDL_GameControllerButton button;
        std::optional<UINT> vk;
    };
    // The D-pad stands in for the arrows and A for Enter. B and Start are listed to pin down that
    // they give the game nothing.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},   {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_A, VK_RETURN},         {SDL_CONTROLLER_BUTTON_B, std::nullopt},
        {SDL_CONTROLLER_BUTTON_START, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameKeyOfButton(c.button), c.vk) << c.button;
    }
}
