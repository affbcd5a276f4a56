// The main window's procedure: the only way into the game.
#pragma once

#include "platform/platform.h"

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_ENEMY_STEP = WM_USER + 1;

// Where the window procedure sends stylus presses and the game keys' taps: HandleTap. Tests
// point it at a recorder to see the taps the keys give.
extern void (*gTapHandler)(int x, int y);
