/*
 * Ends a level and leads into the next. CheckLevelComplete recognises the finished state and
 * reports it as a made-up tap; HandleTap answers that with CompleteLevel, which stops the timers,
 * plays the prompt and leaves screenState on the continue screen. A later tap reaches
 * TapContinuePrompt, where Yes goes through GoToNextLevel to the title with a new board.
 */
#include "flow/level_complete.h"

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_drawing.h"
#include "board/board_model.h"
#include "board/level.h"
#include "flow/screens.h"
#include "flow/tap_regions.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

constexpr int kLevelCompleteTap = 700;
constexpr int kLastLevel = 3;
constexpr DWORD kCongratsPauseMs = 2000;
constexpr DWORD kZoomFramePauseMs = 100;
constexpr int kZoomFrames = 6;
constexpr std::uint16_t kFastestEnemyInterval = 3;

void GoToNextLevel() {
    // The last level repeats: from 2 the result is 3, and from 3 the 4 is cut back to 3.
    game.level = game.level + 1 > kLastLevel ? kLastLevel : game.level + 1;
    SetGameTimers(0);
    game.screenState = kScreenTitle;
    game.onTitle = 1;
    game.playerX = 0;
    game.playerY = 0;
    ClearBoard();
    GenerateLevel();
    ShowScreen(1);
}

}  // namespace

void CheckLevelComplete() {
    if (game.enemyX[0] == kDestroyedEnemyX && game.enemyX[1] == kDestroyedEnemyX &&
        game.enemyX[2] == kDestroyedEnemyX && game.doorRevealed == 1 &&
        game.playerX == game.doorX && game.playerY == game.doorY) {
        HandleTap(kLevelCompleteTap, kLevelCompleteTap);
    }
}

void CompleteLevel() {
    // CheckLevelComplete asks for a 1 here, so a panel redraw after this cannot complete the same
    // level again.
    game.doorRevealed = 0;
    StretchSprite(IDB_CONGRATS, 0, 0, 240, 294, 0, 0, 244, 328);
    SetGameTimers(0);
    Sleep(kCongratsPauseMs);
    PlayContinuePrompt();
    game.elapsedTime = 0;
    game.score = 0;
    game.lives = 3;
    game.bombReady = 1;
    game.screenState = kScreenContinue;
}

// Six frames, each centred on (120, 150) and larger than the last; nothing is erased between
// them. Every frame makes the enemies faster, down to a step every 3 ms.
void PlayContinuePrompt() {
    HDC dc = GetDC(game.hwndMain);
    GetClientRect(game.hwndMain, &game.clientRect);
    FillRectangle(dc, game.clientRect, 5, kContinueOutline, kContinueFill);
    ReleaseDC(game.hwndMain, dc);
    for (int i = 0; i < kZoomFrames; ++i) {
        // The first frame is 40 by 50 at (100, 125), the sixth 240 by 300 at (0, 0).
        StretchSprite(IDB_CONTINUE, 100 - 20 * i, 125 - 25 * i, 40 + 40 * i, 50 + 50 * i, 0, 0, 240,
                      296);
        // Tested in each frame: an interval of 11 goes to 9, 7, 5 and 3, then stays at 3 for the
        // last two.
        if (game.enemyInterval > kFastestEnemyInterval) {
            game.enemyInterval = static_cast<std::uint16_t>(game.enemyInterval - 2);
        }
        Sleep(kZoomFramePauseMs);
    }
    game.playerX = game.playerY = game.prevPlayerX = game.prevPlayerY = 0;
}

void TapContinuePrompt(int x, int y) {
    const TapRegion answer = FindTapRegion(kScreenContinue, x, y);
    if (answer == TapRegion::Yes) {
        GoToNextLevel();
    } else if (answer == TapRegion::No) {
        // The program ends through the message loop; the window is not destroyed.
        PostMessageW(game.hwndMain, WM_DESTROY, 0, 0);
    }
}
