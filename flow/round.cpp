#include "flow/round.h"

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_drawing.h"
#include "board/level.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "player/player_drawing.h"

namespace {

constexpr RECT kBoardRect = {0, 0, 240, 260};
constexpr DWORD kRoundPauseMs = 1000;

// The life now beginning: the second with two left, the third with one.
const wchar_t* LifeText() {
    switch (game.lives) {
        case 2:
            return L" LIFE 2";
        case 1:
            return L" LIFE 3";
        default:
            return nullptr;
    }
}

void ShowTryAgain() {
    HDC dc = GetDC(game.hwndMain);
    BlackOutRectangle(dc, kBoardRect);
    ReleaseDC(game.hwndMain, dc);
    StretchSprite(IDB_TRY_AGAIN, 29, 70, 182, 62, 0, 0, 182, 62);
    PurgeQueuedTicks();
    if (const wchar_t* text = LifeText()) {
        DrawMessageText(text, MessageFont::Message, kMessageYellow, kLowerMessageRect);
        // Nothing more is copied over the text: it stays readable.
    }
    PurgeQueuedTicks();
}

}  // namespace

void StartRound() {
    ClearBoard();
    game.playerX = 0;
    game.playerY = 0;
    game.doorX = 0;
    game.doorY = 0;
    game.doorRevealed = 0;
    if (game.gameOver == 0) {
        ShowTryAgain();
        game.score = 0;
        game.elapsedTime = 0;
        game.playerX = game.playerY = game.prevPlayerX = game.prevPlayerY = 0;
        game.bombReady = 1;
        game.playerDying = 0;
        // Armed before the pause: their late ticks are handled after it.
        SetGameTimers(1);
    }
    GenerateLevel();
    Sleep(kRoundPauseMs);
    game.onTitle = 0;
    if (game.gameOver == 1) {
        game.onTitle = 1;
        ShowScreen(1);
        SetGameTimers(0);
    } else {
        ShowScreen(0);
        DrawPlayer();
    }
}
