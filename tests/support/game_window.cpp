#include "support/game_window.h"

#include "app/win_main.h"

void OpenMainWindow() {
    ResetPlatform();
    game = GameState{};
    game.hInst = HINSTANCE(1);
    RegisterMainWindowClass();
    CreateMainWindow();
    DispatchReady();
}

void DispatchReady() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

int TakeWaitingOfKind(UINT message) {
    int count = 0;
    MSG taken;
    while (PeekMessageW(&taken, game.hwndMain, message, message, PM_REMOVE)) {
        ++count;
    }
    return count;
}

std::vector<std::uint32_t> CaptureScreen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    return screen;
}

std::uint32_t ScreenPixel(int x, int y) {
    return CaptureScreen()[static_cast<std::size_t>(y) * kClientWidth + x];
}
