#include "app/game_timers.h"

#include <cstdint>

#include "app/game_state.h"
#include "app/window_proc.h"

namespace {

// The rotating ids live in these ranges; a blast hit that pushes one past its top brings it
// back to its bottom.
constexpr std::uint16_t kFuseIdBottom = 300;
constexpr std::uint16_t kFuseIdTop = 400;
constexpr std::uint16_t kEnemyIdBottom = 1000;
constexpr std::uint16_t kEnemyIdTop = 1100;
constexpr std::uint16_t kTurnIdBottom = 2000;
constexpr std::uint16_t kTurnIdTop = 2100;

constexpr unsigned kContactPeriodMs = 25;

void DropOneWaiting(UINT message) {
    MSG scratch;
    PeekMessageW(&scratch, game.hwndMain, message, message, PM_REMOVE);
}

void DropAllWaiting(UINT message) {
    MSG scratch;
    while (PeekMessageW(&scratch, game.hwndMain, message, message, PM_REMOVE)) {
    }
}

void AdvanceWrapping(std::uint16_t& id, std::uint16_t bottom, std::uint16_t top) {
    ++id;
    if (id > top) {
        id = bottom;
    }
}

}  // namespace

void SetGameTimers(int on) {
    if (static_cast<std::uint8_t>(on) != 0) {
        SetTimer(game.hwndMain, game.enemyTimerId, game.enemyInterval, nullptr);
        SetTimer(game.hwndMain, game.turnTimerId, 10 * game.enemyInterval, nullptr);
        SetTimer(game.hwndMain, TIMER_CONTACT, kContactPeriodMs, nullptr);
        return;
    }
    const unsigned ids[] = {game.fuseTimerId, game.enemyTimerId, game.turnTimerId, TIMER_CONTACT};
    for (unsigned id : ids) {
        KillTimer(game.hwndMain, id);
        // One waiting tick, of any timer: the stopped one's, or a walk or marker tick.
        DropOneWaiting(WM_TIMER);
    }
}

void PurgeQueuedTicks() {
    DropAllWaiting(WM_TIMER);
    DropAllWaiting(WM_ENEMY_STEP);
}

void AdvanceTimerIds() {
    ++game.fuseTimerId;
    ++game.enemyTimerId;
    ++game.turnTimerId;
}

void AdvanceAndWrapTimerIds() {
    AdvanceWrapping(game.fuseTimerId, kFuseIdBottom, kFuseIdTop);
    AdvanceWrapping(game.enemyTimerId, kEnemyIdBottom, kEnemyIdTop);
    AdvanceWrapping(game.turnTimerId, kTurnIdBottom, kTurnIdTop);
}
