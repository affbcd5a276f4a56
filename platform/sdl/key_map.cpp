#include "platform/sdl/key_map.h"

namespace {

// Several keys may share a virtual key, as both Enter keys do, so the table cannot be read
// backwards to a single SDL key.
struct KeyPair {
    SDL_Keycode key;
    UINT virtualKey;
};

// Keys whose virtual key is not a letter or digit, or one of a run below.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Keys in a run of both codes: the first key, the last, the first's virtual key.
struct KeyRun {
    SDL_Keycode first;
    // Belongs to the run: the lookup compares with <=.
    SDL_Keycode last;
    UINT firstVirtualKey;
};

// A run works only where both codes rise in step. The keypad's 0 is in the table above instead,
// because SDL places it after 9 while VK_NUMPAD0 comes before VK_NUMPAD0 + 1.
constexpr KeyRun kKeyRuns[] = {
    {SDLK_a, SDLK_z, 'A'},        {SDLK_0, SDLK_9, '0'},
    {SDLK_F1, SDLK_F10, VK_F1},  // F11 and F12 are the window's
    {SDLK_F13, SDLK_F24, VK_F13}, {SDLK_KP_1, SDLK_KP_9, VK_NUMPAD0 + 1},
};

std::optional<UINT> ByMeaning(SDL_Keycode key) {
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.key == key) {
            return pair.virtualKey;
        }
    }
    for (const KeyRun& run : kKeyRuns) {
        if (key >= run.first && key <= run.last) {
            // The distance from the run's start carries over: SDLK_d is 3 past SDLK_a, giving 'A'
            // + 3 = 'D', and SDLK_KP_3 is 2 past SDLK_KP_1, giving VK_NUMPAD0 + 3.
            return run.firstVirtualKey + static_cast<UINT>(key - run.first);
        }
    }
    return std::nullopt;
}

// Where a key sits, for the keys a layout of another script gives other meanings.
std::optional<UINT> ByPlace(SDL_Scancode scancode) {
    // On a Russian layout the key in the place of A yields a Cyrillic keycode that no table holds;
    // its scancode still gives 'A'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + static_cast<UINT>(scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + static_cast<UINT>(scancode - SDL_SCANCODE_1);
    }
    // The rest by the meaning they have on a US keyboard.
    switch (scancode) {
        // Apart from the run above because scancodes put 0 after 9, while the character '0' comes
        // before '1'.
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_SEMICOLON:
            return VK_OEM_1;
        case SDL_SCANCODE_EQUALS:
            return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA:
            return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS:
            return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD:
            return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH:
            return VK_OEM_2;
        case SDL_SCANCODE_GRAVE:
            return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET:
            return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH:
            return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET:
            return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE:
            return VK_OEM_7;
        // The extra key of ISO keyboards, beside the left Shift. It gets here when its keycode is
        // in neither table, such as '<' on a German layout.
        case SDL_SCANCODE_NONUSBACKSLASH:
            return VK_OEM_102;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The window's shortcuts are tested before the game's keys, so the game does not also receive
// them. Their repeats become None rather than falling through: holding Alt+Enter toggles once and
// sends no run of VK_RETURN. Repeats of game keys are passed on as GameKey.
KeyMeaning MeaningOfKeyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers, bool repeat) {
    bool alt = (modifiers & KMOD_ALT) != 0;
    bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (alt && enter)) {
        return {repeat ? HostKey::None : HostKey::ToggleFullscreen, 0};
    }
    // Goes by the keycode, so it follows the letter the layout types; without Ctrl the same key
    // reaches the game as 'Q'.
    if (key == SDLK_q && (modifiers & KMOD_CTRL) != 0) {
        return {repeat ? HostKey::None : HostKey::Close, 0};
    }
    if (key == SDLK_F12) {
        return {repeat ? HostKey::None : HostKey::Screenshot, 0};
    }
    if (std::optional<UINT> vk = VirtualKeyOf(key, scancode)) {
        return {HostKey::GameKey, *vk};
    }
    return {};
}

// Meaning wins over place: on a French layout the key in the place of Q types a and gives 'A'.
// Modifiers are not known here, so Enter gives VK_RETURN even with Alt held.
std::optional<UINT> VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode) {
    // Returning here also keeps ByPlace from giving these two a game key when a layout puts them
    // on another key's place.
    if (key == SDLK_F11 || key == SDLK_F12) {
        return std::nullopt;
    }
    if (std::optional<UINT> vk = ByMeaning(key)) {
        return vk;
    }
    return ByPlace(scancode);
}
