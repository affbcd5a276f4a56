/*
 * Turns taps into screen changes and game actions. HandleTap picks the handler by screenState, the
 * handler asks FindTapRegion which region was hit, and the actions set the next screenState, so
 * that value alone decides what a later tap can do. StartGame and QuitToTitle move between title
 * and play, switching the timers on and off; the help pages only swap pictures and state. The
 * About dialog runs its own procedure and leaves the screen state as it is.
 */
#include "flow/screens.h"

#include <iterator>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_drawing.h"
#include "board/level.h"
#include "bombs/bomb.h"
#include "enemies/enemy_drawing.h"
#include "flow/level_complete.h"
#include "flow/tap_regions.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "player/player_drawing.h"
#include "player/player_movement.h"

namespace {

// Taps from the level-completion test, never from the screen.
constexpr int kLevelCompleteTap = 700;

constexpr RECT kBlackOutRect = {0, 0, 240, 296};
constexpr const wchar_t* kLevelTexts[] = {L" LEVEL 1", L" LEVEL 2", L" LEVEL 3"};

constexpr DWORD kStartPauseMs = 2000;
constexpr int kVersionLineControl = 1007;

void ShowHelpPage(int page) {
    StretchSprite(page, 0, 0, 240, 294, 0, 0, 235, 295);
}

void StartGame() {
    HDC dc = GetDC(game.hwndMain);
    BlackOutRectangle(dc, kBlackOutRect);
    ReleaseDC(game.hwndMain, dc);
    DrawMessageText(L" LIFE 1", MessageFont::Message, kMessageYellow, kLowerMessageRect);
    // The level is checked before it becomes an index: level 2 reads entry 1, and a level outside
    // 1 to 3 goes without the text.
    if (game.level >= 1 && game.level <= static_cast<int>(std::size(kLevelTexts))) {
        DrawMessageText(kLevelTexts[game.level - 1], MessageFont::Banner, kMessageRed,
                        kUpperMessageRect);
    }
    game.playerDying = 0;
    game.gameOver = 0;
    Sleep(kStartPauseMs);
    // Cleared before ShowScreen, so that a 1 found after it tells that the title came back during
    // the drawing.
    game.onTitle = 0;
    DrawControlPad();
    ShowScreen(0);
    // A game lost with the time at 250 keeps it, and the panel just drawn ran the time out:
    // the game is over again and the title is up, so play does not start.
    if (game.onTitle == 1) {
        return;
    }
    game.playerX = game.playerY = game.prevPlayerX = game.prevPlayerY = 0;
    DrawPlayer();
    DrawEnemies();
    SetGameTimers(1);
    // Set last, so the early return above leaves the title's state alone. HandleTap then tries the
    // same tap on the control pad, but Start ends at y 257 and the pad begins at 261, so no button
    // is pressed by it.
    game.screenState = kScreenPlaying;
}

void OpenAboutDialog() {
    HRSRC resource = FindResourceW(game.hInst, IDD_ABOUT, RT_DIALOG);
    auto dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LoadResource(game.hInst, resource));
    // The dialog is modal: this call returns only after AboutDialogProc has called EndDialog, or
    // at once if the dialog cannot be made.
    DialogBoxIndirectParamW(game.hInst, dialogTemplate, game.hwndMain, AboutDialogProc, 0);
}

// Back to the title with a fresh board; level and enemy speed stay.
void QuitToTitle() {
    game.onTitle = 1;
    game.screenState = kScreenTitle;
    game.elapsedTime = 0;
    game.score = 0;
    game.lives = 3;
    SetGameTimers(0);
    ClearBoard();
    game.playerX = game.playerY = game.prevPlayerX = game.prevPlayerY = 0;
    game.doorRevealed = 0;
    game.bombReady = 1;
    // The old board was cleared above and the new one must be in place before the title is shown.
    GenerateLevel();
    ShowScreen(1);
}

void TapTitle(int x, int y) {
    switch (FindTapRegion(kScreenTitle, x, y)) {
        case TapRegion::Start:
            StartGame();
            break;
        case TapRegion::About:
            OpenAboutDialog();
            break;
        case TapRegion::Help:
            ShowHelpPage(IDB_HELP1);
            game.screenState = kScreenHelp1;
            break;
        case TapRegion::Exit:
            DestroyWindow(game.hwndMain);
            break;
        default:
            break;
    }
}

void TapHelpPage1(int x, int y) {
    if (FindTapRegion(kScreenHelp1, x, y) == TapRegion::Forward) {
        ShowHelpPage(IDB_HELP2);
        game.screenState = kScreenHelp2;
    }
}

void TapHelpPage2(int x, int y) {
    switch (FindTapRegion(kScreenHelp2, x, y)) {
        case TapRegion::Back:
            ShowHelpPage(IDB_HELP1);
            game.screenState = kScreenHelp1;
            break;
        case TapRegion::Ok:
            // The state changes after HandleTap has passed its title test, so this tap cannot also
            // press something on the title.
            game.screenState = kScreenTitle;
            game.onTitle = 1;
            ShowScreen(1);
            break;
        default:
            break;
    }
}

void TapControlPad(int x, int y) {
    switch (FindTapRegion(kScreenPlaying, x, y)) {
        case TapRegion::Left:
            StartMoveLeft();
            break;
        case TapRegion::Right:
            StartMoveRight();
            break;
        case TapRegion::Up:
            StartMoveUp();
            break;
        case TapRegion::Down:
            StartMoveDown();
            break;
        case TapRegion::Quit:
            QuitToTitle();
            break;
        case TapRegion::Bomb:
            LayBomb();
            break;
        default:
            break;
    }
}

}  // namespace

// Each step reads screenState afresh: a tap that changes the screen is looked at again under
// the new screen, whose regions never lie under the one just hit.
void HandleTap(int x, int y) {
    // CompleteLevel leaves screenState on the continue prompt, so the last test below also sees
    // (700, 700). No region reaches that far, and the prompt waits for a real tap.
    if (x == kLevelCompleteTap && y == kLevelCompleteTap) {
        CompleteLevel();
    }
    // The else below matters. Help on the title (x 175 to 224, y 264 to 277) overlaps Forward on
    // the first help page (x 208 to 222, y 252 to 276), so without it a tap at (210, 270) would
    // run through to the second page at once.
    if (game.screenState == kScreenTitle) {
        TapTitle(x, y);
    } else if (game.screenState == kScreenHelp1) {
        TapHelpPage1(x, y);
    }
    if (game.screenState == kScreenHelp2) {
        TapHelpPage2(x, y);
    }
    if (game.screenState == kScreenPlaying) {
        TapControlPad(x, y);
    }
    if (game.screenState == kScreenContinue) {
        TapContinuePrompt(x, y);
    }
}

void FormatVersionLine(WCHAR* out) {
    wsprintfW(out, L"     Version %5.2f", 1.0);
}

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG: {
            // Keeps the on-screen keyboard down while the dialog is open.
            SHSipPreference(dialog, SIP_DOWN);
            WCHAR versionLine[32];
            FormatVersionLine(versionLine);
            SetDlgItemTextW(dialog, kVersionLineControl, versionLine);
            ShowWindow(GetDlgItem(dialog, IDOK), SW_SHOW);
            UpdateWindow(dialog);
            // TRUE lets the system give the keyboard focus to the dialog's default control.
            return TRUE;
        }
        case WM_COMMAND:
            SHSipPreference(dialog, SIP_DOWN);
            // Only OK closes the dialog; other commands are reported as not handled and it stays
            // open.
            if (LOWORD(wParam) == IDOK) {
                SHSipPreference(dialog, SIP_DOWN);
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}
