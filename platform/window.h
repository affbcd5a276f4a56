// The window manager: window classes, windows, their procedures, client areas and repaint.
//
// Promises:
// - The game's entry is WinMain, declared here and defined by the game. The host calls it
//   once and ends with its result.
// - A window created with CreateWindowExW has a client area of 240 x 294 pixels, whatever
//   size is asked for. WM_CREATE reaches its procedure before CreateWindowExW returns.
// - A new window starts invalid: WM_PAINT is taken from the queue as soon as no posted
//   message, input or earlier message waits. InvalidateRect marks it invalid again;
//   BeginPaint (paint.h) validates it.
// - DestroyWindow sends WM_DESTROY to the procedure at once. DefWindowProcW returns 0; it
//   answers WM_CLOSE with DestroyWindow and WM_PAINT by validating the window.
// - FindWindowW finds a window of the class whose title matches without regard to case:
//   a window of this process, or the window of another running copy of the program when
//   the host can reach it. SetForegroundWindow raises the window it names.
#pragma once

#include "platform/types.h"

struct WNDCLASSW {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
};

// The client area of every top-level window, in pixels.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 294;

// Defined by the game.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

WORD RegisterClassW(const WNDCLASSW* windowClass);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND FindWindowW(LPCWSTR className, LPCWSTR title);
BOOL SetForegroundWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
// Sends a message straight to the window's procedure and returns its result.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
