// A backend that keeps, at every Sleep, what the screen showed and what the game's record held
// when the game went to sleep: the only way to see the pictures that a pause leaves up.
#pragma once

#include <cstdint>
#include <vector>

#include "app/game_state.h"
#include "support/fake_backend.h"
#include "support/game_window.h"

struct PauseWatcher : FakeBackend {
    void SleepFor(std::uint32_t ms) override {
        atSleep.push_back(CaptureScreen());
        stateAtSleep.push_back(game);
        FakeBackend::SleepFor(ms);
    }
    std::vector<std::vector<std::uint32_t>> atSleep;
    std::vector<GameState> stateAtSleep;
};
