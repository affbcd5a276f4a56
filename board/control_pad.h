// The six buttons of the control pad along the bottom of the game screen: the picture and
// where it is drawn, the band a tap must hit, and the hardware key that stands for the button.
#pragma once

#include "app/game_timers.h"
#include "gfx/sprites.h"
#include "platform/types.h"

enum class PadButton { Left, Up, Down, Right, Bomb, Quit };

struct PadButtonInfo {
    PadButton button;
    int picture;
    int x;         // the picture's left edge; every button is drawn 25 x 31 at y 262
    int tapRight;  // a tap hits the button from x to tapRight and from y 261 to 293, inclusive
    UINT key;      // 0: no key; a key taps at (x, keyTapY)
    int keyTapY;
    unsigned walkTimer;  // 0: none; the key's release stops it
};

constexpr int kPadTop = 261;
constexpr int kPadBottom = 293;

// In drawing order. The left button's band is one pixel wider than its picture, so that the
// gap column x 25 belongs to it; the bands do not overlap.
constexpr PadButtonInfo kControlPad[] = {
    {PadButton::Left, IDB_BTN_LEFT, 0, 25, VK_LEFT, 261, TIMER_MOVE_LEFT},
    {PadButton::Up, IDB_BTN_UP, 26, 50, VK_UP, 261, TIMER_MOVE_UP},
    {PadButton::Down, IDB_BTN_DOWN, 51, 75, VK_DOWN, 261, TIMER_MOVE_DOWN},
    {PadButton::Right, IDB_BTN_RIGHT, 76, 100, VK_RIGHT, 262, TIMER_MOVE_RIGHT},
    {PadButton::Bomb, IDB_BTN_BOMB, 101, 125, VK_RETURN, 261, 0},
    {PadButton::Quit, IDB_BTN_QUIT, 126, 150, 0, 0, 0},
};
