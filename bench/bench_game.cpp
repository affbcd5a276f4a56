#include "bench/bench_game.h"

#include "app/game_state.h"
#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/platform.h"

void OpenGameWindow(std::uint64_t seed) {
    ResetPlatform();
    SeedRandom(seed);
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
