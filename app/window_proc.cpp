/*
 * Turns window messages into game actions. Stylus presses and game keys both end in gTapHandler,
 * so the two kinds of input share one path. Timer ticks are sorted by id: some run their handler
 * directly, while an enemy tick posts WM_ENEMY_STEP and the step runs when that message is
 * dispatched. Painting picks the title or the whole game screen from game.onTitle. All handlers
 * work on the shared game record.
 */
#include "app/window_proc.h"

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_drawing.h"
#include "board/control_pad.h"
#include "board/level.h"
#include "bombs/blast.h"
#include "bombs/bomb.h"
#include "enemies/enemy_drawing.h"
#include "enemies/enemy_schedule.h"
#include "flow/contact.h"
#include "flow/hud.h"
#include "flow/screens.h"
#include "gfx/draw.h"
#include "player/player_drawing.h"
#include "player/player_movement.h"

void (*gTapHandler)(int x, int y) = HandleTap;

namespace {

// Each game key is a tap on its pad button; a direction key's release stops its walk.
const PadButtonInfo* FindKeyTap(WPARAM key) {
    for (const PadButtonInfo& button : kControlPad) {
        // A key of 0 marks a button without a key, so a key code of 0 must not match it.
        if (button.key != 0 && button.key == key) {
            return &button;
        }
    }
    return nullptr;
}

void OnKeyDown(WPARAM key) {
    if (game.keyGate != 1) {
        return;  // a held key's repeats, or a key pressed while another is down
    }
    // The gate closes before the lookup, so a key that is no game key also blocks further presses
    // until a release.
    game.keyGate = 0;
    if (const PadButtonInfo* button = FindKeyTap(key)) {
        gTapHandler(button->x, button->keyTapY);
    }
}

void OnKeyUp(WPARAM key) {
    // The release of any key reopens the gate, whether or not it belongs to a button.
    game.keyGate = 1;
    const PadButtonInfo* button = FindKeyTap(key);
    if (button != nullptr && button->walkTimer != 0) {
        KillTimer(game.hwndMain, button->walkTimer);
    }
}

void OnStylusUp() {
    const unsigned walkTimers[] = {TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT,
                                   TIMER_MOVE_LEFT};
    // The release does not say which button was pressed, so all four walks are stopped; killing a
    // timer that is not running does no harm.
    for (unsigned id : walkTimers) {
        KillTimer(game.hwndMain, id);
    }
}

void OnTimer(WPARAM id) {
    GetClientRect(game.hwndMain, &game.clientRect);
    // The rotating ids are compared with their present values, so a late tick under an id since
    // replaced matches nothing and is ignored. They start at 300, clear of the fixed ids in the
    // switch below.
    if (id == game.fuseTimerId) {
        BombTick();
    }
    if (id == game.enemyTimerId) {
        // Posted rather than called, so the step waits in the queue, where PurgeQueuedTicks can
        // still drop it.
        PostMessageW(game.hwndMain, WM_ENEMY_STEP, 0, 0);
    }
    if (id == game.turnTimerId) {
        TurnTick();
    }
    switch (id) {
        case TIMER_MOVE_UP:
        case TIMER_MOVE_DOWN:
        case TIMER_MOVE_RIGHT:
        case TIMER_MOVE_LEFT:
            MovementTick(static_cast<int>(id));
            break;
        case TIMER_CONTACT:
            CheckContact(0);
            break;
        case TIMER_KILL_MARKERS:
            ClearKillMarkers();
            break;
        default:
            break;
    }
}

void PaintGameScreen(HDC dc) {
    DrawGameBackground(dc);
    // Each renderer draws through a window DC of its own.
    DrawPlayer();
    DrawPillarsAndBorder();
    DrawControlPad();
    DrawEnemies();
    DrawHud();
    DrawBricks();
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming back.
    HDC dc = BeginPaint(window, &paint);
    if (game.onTitle != 0) {
        DrawTitlePicture(dc);
    } else {
        PaintGameScreen(dc);
    }
    EndPaint(window, &paint);
}

}  // namespace

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SHFullScreen(window, SHFS_HIDESIPBUTTON);
            GenerateLevel();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            return 0;
        case WM_KEYUP:
            OnKeyUp(wParam);
            return 0;
        case WM_COMMAND:
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_LBUTTONDOWN:
            // wParam also carries Shift and Ctrl, so a press with either held is not equal to
            // MK_LBUTTON and is ignored.
            if (wParam == MK_LBUTTON) {
                SHFullScreen(window, SHFS_HIDESIPBUTTON);
                // The position is packed into lParam: 0x003C0028 gives x 40 and y 60.
                gTapHandler(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            OnStylusUp();
            return 0;
        case WM_ENEMY_STEP:
            StepEnemies();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
