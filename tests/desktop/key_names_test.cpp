// The desktop editions' names of keys and buttons are SDL's, so that a settings file written on
// Linux means the same keys on Windows (which has no SDL to ask): every code has SDL's name,
// and every name finds the code SDL finds for it, whatever its case.
#include "platform/desktop/key_names.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(KeyNames, AreSdlsForEveryKey) {
    ASSERT_EQ(kScancodeCount, SDL_NUM_SCANCODES);
    for (int code = 0; code < kScancodeCount; ++code) {
        const std::string sdl = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        EXPECT_EQ(std::string(ScancodeName(code)), sdl) << code;
        if (!sdl.empty()) {
            const SDL_Scancode found = SDL_GetScancodeFromName(Lower(sdl).c_str());
            EXPECT_EQ(ScancodeNamed(Lower(sdl)), std::optional<int>(found)) << sdl;
        }
    }
    EXPECT_EQ(ScancodeNamed("no such key"), std::nullopt);
}

TEST(KeyNames, AreSdlsForEveryButton) {
    ASSERT_EQ(kPadButtonCount, SDL_CONTROLLER_BUTTON_MAX);
    for (int button = 0; button < kPadButtonCount; ++button) {
        const char* sdl =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
        ASSERT_NE(sdl, nullptr);
        EXPECT_EQ(std::string(PadButtonName(button)), sdl);
        EXPECT_EQ(PadButtonNamed(std::string(sdl)), std::optional<int>(button));
    }
    EXPECT_EQ(PadButtonName(kPadButtonCount), "");
    EXPECT_EQ(PadButtonNamed("no such button"), std::nullopt);
}

}  // namespace
