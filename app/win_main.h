// The steps of the program's start, each usable alone (WinMain runs them in order).
#pragma once

constexpr const wchar_t* kWindowClassName = L"BOMB";
constexpr const wchar_t* kWindowTitle = L"Fuselark";

// The window class of the main window, with MainWndProc and the game's icon.
void RegisterMainWindowClass();
// Looks for a copy of the game already running (its window in hwndMain, or null) and brings it
// to the front. True when one was found.
bool BringRunningCopyForward();
// Creates the main window into hwndMain; its creation builds the first level.
void CreateMainWindow();
// Dispatches messages until the game ends.
void RunMessageLoop();
