// Taps: the screens' regions and the menu actions.
#pragma once

#include "platform/platform.h"

// One tap at client pixel (x, y), acted on by the regions of the current screen.
void HandleTap(int x, int y);
// The About dialog's procedure.
BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The About dialog's version line, into out (room for 32 characters).
void FormatVersionLine(WCHAR* out);
