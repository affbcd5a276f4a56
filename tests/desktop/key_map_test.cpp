#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

TEST(KeyMap, KeyPresses) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 modifiers;
        bool repeat;
        HostKey kind;
        UINT vk;
    };
    const Case cases[] = {
        {"left", SDLK_LEFT, 0, false, HostKey::GameKey, VK_LEFT},
        {"up", SDLK_UP, 0, false, HostKey::GameKey, VK_UP},
        {"right", SDLK_RIGHT, 0, false, HostKey::GameKey, VK_RIGHT},
        {"down", SDLK_DOWN, 0, false, HostKey::GameKey, VK_DOWN},
        {"enter", SDLK_RETURN, 0, false, HostKey::GameKey, VK_RETURN},
        {"keypad enter", SDLK_KP_ENTER, 0, false, HostKey::GameKey, VK_RETURN},
        {"held arrow repeats", SDLK_RIGHT, 0, true, HostKey::GameKey, VK_RIGHT},
        {"shift does not change a game key", SDLK_UP, KMOD_LSHIFT, false, HostKey::GameKey, VK_UP},
        {"F11", SDLK_F11, 0, false, HostKey::ToggleFullscreen, 0},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, HostKey::ToggleFullscreen, 0},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false, HostKey::ToggleFullscreen, 0},
        {"held F11 toggles once", SDLK_F11, 0, true, HostKey::None, 0},
        {"held Alt+Enter toggles once", SDLK_RETURN, KMOD_LALT, true, HostKey::None, 0},
        {"F12", SDLK_F12, 0, false, HostKey::Screenshot, 0},
        {"held F12 shoots once", SDLK_F12, 0, true, HostKey::None, 0},
        {"Ctrl+Q", SDLK_q, KMOD_LCTRL, false, HostKey::Close, 0},
        {"right Ctrl+Q", SDLK_q, KMOD_RCTRL, false, HostKey::Close, 0},
        {"held Ctrl+Q closes once", SDLK_q, KMOD_LCTRL, true, HostKey::None, 0},
        {"Q alone is no window key", SDLK_q, 0, false, HostKey::None, 0},
        {"space is no game key", SDLK_SPACE, 0, false, HostKey::None, 0},
        {"letters neither", SDLK_a, 0, false, HostKey::None, 0},
    };
    for (const Case& c : cases) {
        KeyMeaning m = MeaningOfKeyDown(c.key, c.modifiers, c.repeat);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.virtualKey, c.vk) << c.what;
    }
}

TEST(KeyMap, ReleasesAndControllerButtons) {
    EXPECT_EQ(GameKeyOf(SDLK_KP_ENTER), std::optional<UINT>(VK_RETURN));
    EXPECT_EQ(GameKeyOf(SDLK_DOWN), std::optional<UINT>(VK_DOWN));
    EXPECT_EQ(GameKeyOf(SDLK_F12), std::nullopt);

    struct Case {
        SDL_GameControllerButton button;
        std::optional<UINT> vk;
    };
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
