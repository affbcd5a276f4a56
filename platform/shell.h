// The handheld shell's calls. A desktop has no input panel or task bar to hide: both calls
// are accepted and do nothing.
#pragma once

#include "platform/types.h"

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;

enum SIPSTATE { SIP_UP = 0, SIP_DOWN = 1 };

BOOL SHFullScreen(HWND window, DWORD state);
BOOL SHSipPreference(HWND window, SIPSTATE state);
