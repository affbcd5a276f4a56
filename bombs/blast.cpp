#include "bombs/blast.h"

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_model.h"
#include "enemies/enemy_drawing.h"
#include "flow/contact.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

constexpr int kNoMarkerX = 700;
constexpr int kEnemyScore = 100;
constexpr unsigned kMarkerDelayMs = 1000;

// Within 35 px one way and 15 px the other, every comparison strict.
bool PlayerCaught(int bx, int by) {
    const int px = game.playerX;
    const int py = game.playerY;
    const bool across = bx - 35 < px && px < bx + 35 && by - 15 < py && py < by + 15;
    const bool along = by - 35 < py && py < by + 35 && bx - 15 < px && px < bx + 15;
    return across || along;
}

// The bands beside the bomb ask whether the enemy's top edge, or the line just below its
// bottom edge, lies within the bomb's top 16 rows.
bool InSideBandRows(int by, int ey) {
    return (by <= ey && ey <= by + 15) || (by <= ey + 20 && ey + 20 <= by + 15);
}

bool EnemyCaught(int bx, int by, int ex, int ey) {
    const bool right = bx + 20 <= ex && ex < bx + 40 && InSideBandRows(by, ey);
    const bool left = bx - 40 < ex && ex <= bx - 20 && InSideBandRows(by, ey);
    const bool below = by + 20 <= ey && ey < by + 40 && bx - 15 <= ex && ex <= bx + 15;
    const bool above = by - 40 < ey && ey <= by - 20 && bx - 15 <= ex && ex <= bx + 15;
    return right || left || below || above;
}

void DestroyEnemy(int slot) {
    const int ex = game.enemyX[slot];
    const int ey = game.enemyY[slot];
    BlitSprite(IDB_FLOOR, ex, ey, 20, 20);
    BlitSprite(IDB_SCORE100, ex, ey, 20, 20);
    game.score = static_cast<std::int16_t>(game.score + kEnemyScore);
    game.killMarkerX[slot] = ex;
    // enemyY stays: it keeps the marker's place.
    game.enemyX[slot] = kDestroyedEnemyX;
    game.placements[kEnemyEntry + slot] = 0;
}

}  // namespace

void ApplyBlast() {
    const int count = EnemySlotCount();
    const int bx = game.bombX;
    const int by = game.bombY;
    if (PlayerCaught(bx, by)) {
        SetGameTimers(0);
        AdvanceAndWrapTimerIds();
        CheckContact(1);
        return;
    }
    bool destroyed = false;
    for (int slot = 0; slot < count; ++slot) {
        if (EnemyCaught(bx, by, game.enemyX[slot], game.enemyY[slot])) {
            DestroyEnemy(slot);
            destroyed = true;
        }
    }
    if (destroyed) {
        SetTimer(game.hwndMain, TIMER_KILL_MARKERS, kMarkerDelayMs, nullptr);
    }
}

void ClearKillMarkers() {
    KillTimer(game.hwndMain, TIMER_KILL_MARKERS);
    const int count = EnemySlotCount();
    if (game.playerDying == 1 || game.gameOver == 1) {
        return;
    }
    // A slot keeps the x of its last kill for ever: in a later round this paints floor where
    // no marker is, and the repaint that follows covers it.
    for (int slot = 0; slot < count; ++slot) {
        if (game.killMarkerX[slot] != kNoMarkerX) {
            BlitSprite(IDB_FLOOR, game.killMarkerX[slot], game.enemyY[slot], 20, 20);
            RECT client;
            GetClientRect(game.hwndMain, &client);
            InvalidateRect(game.hwndMain, &client, TRUE);
        }
    }
}
