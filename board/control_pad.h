// The six buttons of the control pad along the bottom of the game screen: the picture and
// where it is drawn, and the hardware key that stands for the button. Where a tap hits them
// is in the table of tap regions (flow/tap_regions.h).
#pragma once

#include "app/game_timers.h"
#include "gfx/sprites.h"
#include "platform/types.h"

struct PadButtonInfo {
    int picture;
    int x;     // the picture's left edge; every button is drawn 25 x 31 at y 262
    UINT key;  // 0: no key; a key taps at (x, keyTapY)
    int keyTapY;
    unsigned walkTimer;  // 0: none; the key's release stops it
};

// In drawing order.
constexpr PadButtonInfo kControlPad[] = {
    {IDB_BTN_LEFT, 0, VK_LEFT, 261, TIMER_MOVE_LEFT},
    {IDB_BTN_UP, 26, VK_UP, 261, TIMER_MOVE_UP},
    {IDB_BTN_DOWN, 51, VK_DOWN, 261, TIMER_MOVE_DOWN},
    {IDB_BTN_RIGHT, 76, VK_RIGHT, 262, TIMER_MOVE_RIGHT},
    {IDB_BTN_BOMB, 101, VK_RETURN, 261, 0},
    {IDB_BTN_QUIT, 126, 0, 0, 0},
};
