#include "flow/contact.h"

#include <cstdlib>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_model.h"
#include "enemies/enemy_drawing.h"
#include "flow/hud.h"
#include "flow/round.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/inspect.h"

namespace {

constexpr int kTouchDistance = 15;
constexpr DWORD kTimeOverPauseMs = 3000;
constexpr DWORD kGameOverPauseMs = 500;
constexpr std::uint16_t kFirstEnemyInterval = 11;

// Inclusive on both axes: 15 pixels apart still touches, 16 on either does not.
bool Touches(int slot) {
    return std::abs(game.enemyX[slot] - game.playerX) <= kTouchDistance &&
           std::abs(game.enemyY[slot] - game.playerY) <= kTouchDistance;
}

void EndGame() {
    if (game.level > 1) {
        game.level = 1;
        game.enemyInterval = kFirstEnemyInterval;
    }
    SetGameTimers(0);
    DrawMessageText(L" GAME OVER", MessageFont::Banner, kMessageBlue, kLowerMessageRect);
    PurgeQueuedTicks();
    game.lives = 3;
    game.doorRevealed = 0;
    game.prevPlayerX = 0;
    game.prevPlayerY = 0;
    game.bombReady = 1;
    Sleep(kGameOverPauseMs);
    // StartRound reads this: at 1 it skips the TRY AGAIN banner and ends on the title with the
    // timers off, so it is set before that call and cleared after it.
    game.gameOver = 1;
    game.onTitle = 1;
    game.screenState = kScreenTitle;
    game.playerX = 0;
    game.playerY = 0;
    StartRound();
    game.gameOver = 0;
}

}  // namespace

void CheckContact(int fromBlast) {
    if (game.doorRevealed == 1) {
        const PixelPos door = TilePixel(game.placements[kDoorEntry]);
        BlitSprite(IDB_DOOR, door.x, door.y, kTileSize, kTileSize);
    }
    const int count = EnemySlotCount();
    bool hit = false;
    for (int slot = 0; slot < count; ++slot) {
        if (Touches(slot)) {
            hit = true;
        }
        if (game.timeOver == 1) {
            ShowTimeOver();
            Sleep(kTimeOverPauseMs);
            // The decrement below makes this -1, so running out of time ends the game however many
            // lives were left.
            game.lives = 0;
            game.elapsedTime = 0;
            hit = true;
            game.timeOver = 0;
        }
        if (fromBlast == 1 || hit) {
            SetGameTimers(0);
            AdvanceTimerIds();
            game.playerDying = 1;
            --game.lives;
            if (game.lives <= 0) {
                EndGame();
                return;
            }
            // Left set, it would cost another life at the next slot without a touch.
            hit = false;
            StartRound();
            if (fromBlast == 1) {
                return;
            }
            // The next slots are tested against the new round's positions.
        }
    }
}

const LifeSigns& GameLifeSigns() {
    static const LifeSigns signs{&game.lives, &game.playerDying};
    return signs;
}
