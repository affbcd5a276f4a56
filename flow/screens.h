// Taps: the screens' regions and the menu actions.
#pragma once

#include "platform/platform.h"

void HandleTap(int x, int y);
BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
