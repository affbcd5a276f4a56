/*
 * Starts the game and keeps it running until its message loop ends. WinMain stores the instance
 * handle first, because both the class registration and the window creation read it from the
 * shared record. It then looks for a running copy and leaves at once if there is one; otherwise it
 * creates the window and pumps messages until WM_QUIT.
 */
#include "app/win_main.h"

#include "app/game_state.h"
#include "app/window_proc.h"
#include "gfx/sprites.h"

namespace {

// The running copy is looked up by its title in capitals; the comparison ignores case.
constexpr const wchar_t* kRunningCopyTitle = L"FUSELARK";

}  // namespace

void RegisterMainWindowClass() {
    WNDCLASSW windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = game.hInst;
    windowClass.hIcon = LoadIconW(game.hInst, IDI_APP);
    windowClass.hCursor = nullptr;
    // With no brush there is no automatic background fill; MainWndProc also answers WM_ERASEBKGND
    // itself.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
}

bool BringRunningCopyForward() {
    game.hwndMain = FindWindowW(kWindowClassName, kRunningCopyTitle);
    if (!game.hwndMain) {
        return false;
    }
    SetForegroundWindow(game.hwndMain);
    return true;
}

void CreateMainWindow() {
    // WM_CREATE is handled inside this call, so GenerateLevel runs before hwndMain receives the
    // new handle.
    game.hwndMain = CreateWindowExW(0, kWindowClassName, kWindowTitle, WS_VISIBLE | WS_SYSMENU,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    nullptr, nullptr, game.hInst, nullptr);
}

void RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        DispatchMessageW(&message);
        TranslateMessage(&message);
    }
}

int WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/,
            int /*showCommand*/) {
    game.hInst = instance;
    RegisterMainWindowClass();
    if (BringRunningCopyForward()) {
        return 0;
    }
    CreateMainWindow();
    RunMessageLoop();
    return 0;
}
