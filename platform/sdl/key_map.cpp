#include "platform/sdl/key_map.h"

KeyMeaning MeaningOfKeyDown(SDL_Keycode key, Uint16 modifiers, bool repeat) {
    bool alt = (modifiers & KMOD_ALT) != 0;
    bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (alt && enter)) {
        return {repeat ? HostKey::None : HostKey::ToggleFullscreen, 0};
    }
    if (key == SDLK_q && (modifiers & KMOD_CTRL) != 0) {
        return {repeat ? HostKey::None : HostKey::Close, 0};
    }
    if (key == SDLK_F12) {
        return {repeat ? HostKey::None : HostKey::Screenshot, 0};
    }
    if (std::optional<UINT> vk = GameKeyOf(key)) {
        return {HostKey::GameKey, *vk};
    }
    return {};
}

std::optional<UINT> GameKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        default:
            return std::nullopt;
    }
}

std::optional<UINT> GameKeyOfButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VK_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VK_DOWN;
        case SDL_CONTROLLER_BUTTON_A:
            return VK_RETURN;
        default:
            return std::nullopt;
    }
}
