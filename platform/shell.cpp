// The handheld shell's calls: nothing to hide on a desktop.
#include "platform/shell.h"

BOOL SHFullScreen(HWND, DWORD) {
    return TRUE;
}

BOOL SHSipPreference(HWND, SIPSTATE) {
    return TRUE;
}
