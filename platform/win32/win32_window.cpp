// The system's window of the Windows edition: its class, icon, scale and full screen, the
// picture, and its messages turned into WindowEvents. Calls the real system: includes no
// header of the game's platform (system_window.h says why).
#include <algorithm>
#include <atomic>
#include <deque>
#include <windows.h>

#include "platform/win32/pointer_input.h"
#include "platform/win32/system_window.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/xinput_pads.h"

namespace {

// The default scale is the largest that fits, but no larger than this.
constexpr int kDefaultLargestScale = 3;
constexpr int kLargestScale = 8;
// The program's icon in its resources (fuselark.rc).
constexpr int kIconResource = 1;
// A pen or a finger's message also comes as a mouse message, marked so.
constexpr LPARAM kTouchSignatureMask = static_cast<LPARAM>(0xFFFFFF00);
constexpr LPARAM kTouchSignature = static_cast<LPARAM>(0xFF515700);

// CreateWaitableTimerExW's flag for a timer of the system's finest resolution (Windows 10
// 1803), which the cross compiler's headers do not name.
constexpr DWORD kHighResolutionTimer = 0x00000002;

constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Windows' scan code (set 1; the extended ones with 0x100) to the USB usage the desktop
// edition names keys by.
int UsageOfScanCode(int scan) {
    static constexpr unsigned char kPlain[0x59] = {
        0,  41, 30, 31, 32, 33, 34,  35, 36,  37, 38,  39, 45, 46,  42, 43,  // 00
        20, 26, 8,  21, 23, 28, 24,  12, 18,  19, 47,  48, 40, 224, 4,  22,  // 10
        7,  9,  10, 11, 13, 14, 15,  51, 52,  53, 225, 49, 29, 27,  6,  25,  // 20
        5,  17, 16, 54, 55, 56, 229, 85, 226, 44, 57,  58, 59, 60,  61, 62,  // 30
        63, 64, 65, 66, 67, 72, 71,  95, 96,  97, 86,  92, 93, 94,  87, 89,  // 40
        90, 91, 98, 99, 0,  0,  100, 68, 69};                                // 50
    if (scan < 0x100) {
        return scan < static_cast<int>(sizeof(kPlain)) ? kPlain[scan] : 0;
    }
    switch (scan & 0xFF) {
        case 0x1C:
            return 88;  // keypad Enter
        case 0x1D:
            return 228;  // right Ctrl
        case 0x35:
            return 84;  // keypad /
        case 0x37:
            return 70;  // Print Screen
        case 0x38:
            return 230;  // right Alt
        case 0x45:
            return 83;  // Num Lock
        case 0x47:
            return 74;  // Home
        case 0x48:
            return 82;  // Up
        case 0x49:
            return 75;  // Page Up
        case 0x4B:
            return 80;  // Left
        case 0x4D:
            return 79;  // Right
        case 0x4F:
            return 77;  // End
        case 0x50:
            return 81;  // Down
        case 0x51:
            return 78;  // Page Down
        case 0x52:
            return 73;  // Insert
        case 0x53:
            return 76;  // Delete
        case 0x5B:
            return 227;  // left Windows key
        case 0x5C:
            return 231;  // right Windows key
        case 0x5D:
            return 101;  // Menu
        default:
            return 0;
    }
}

// The window a console's Ctrl+C or Ctrl+Break, or its closing, closes as its close button
// does: the game ends through its own close and its recording ends whole.
std::atomic<HWND> gCloseOnConsoleEvent{nullptr};

BOOL WINAPI ConsoleEvent(DWORD event) {
    HWND window = gCloseOnConsoleEvent.load();
    if (window == nullptr) {
        return FALSE;  // no game to close: the system's way, the program ends
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (event == CTRL_CLOSE_EVENT) {
        // The system ends the program once this returns: the game is given the time it needs.
        constexpr DWORD kGraceMs = 4000;
        Sleep(kGraceMs);
    }
    return TRUE;
}

RECT WorkAreaOf(HWND window, const POINT* at) {
    HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                         : MonitorFromPoint(*at, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

RECT MonitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

// The window's outer size for a client area of width x height at the window's DPI.
SIZE OuterSize(int width, int height, UINT dpi) {
    RECT rect = {0, 0, width, height};
    AdjustWindowRectExForDpi(&rect, kWindowedStyle, FALSE, 0, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

struct SystemWindow::Parts {
    HWND window = nullptr;
    std::wstring className;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> shown;  // the last picture, for WM_PAINT
    BITMAPINFO info{};
    WINDOWPLACEMENT placement{};  // the window's before full screen
    std::deque<WindowEvent> events;
    HANDLE timer = nullptr;
    UINT raiseMessage = 0;
    PointerStylus stylus;
    bool active = false;  // the window has the focus: the controllers are its
    XInputPads pads;
    std::uint64_t fetchedAtMs = 0;  // when the system's messages were last all taken
    bool fetchedAll = false;

    PictureLayout layout;  // the picture's place in the client area

    void Layout() {
        RECT client{};
        GetClientRect(window, &client);
        layout =
            LayoutInClient(width, height, client.right - client.left, client.bottom - client.top);
    }

    void Draw(HDC dc) {
        if (shown.empty()) {
            return;
        }
        RECT client{};
        GetClientRect(window, &client);
        const int w = width * layout.scale;
        const int h = height * layout.scale;
        const int x = layout.offsetX;
        const int y = layout.offsetY;
        // The bars around the picture, in full screen.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT bars[] = {{0, 0, client.right, y},
                             {0, y + h, client.right, client.bottom},
                             {0, y, x, y + h},
                             {x + w, y, client.right, y + h}};
        for (const RECT& bar : bars) {
            if (bar.right > bar.left && bar.bottom > bar.top) {
                FillRect(dc, &bar, black);
            }
        }
        SetStretchBltMode(dc, COLORONCOLOR);  // the nearest pixel: sharp
        StretchDIBits(dc, x, y, w, h, 0, 0, width, height, shown.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
    }

    // A pointer's message to the stylus (pointer_input.h); the mouse is captured while it
    // holds the stylus, so that its release comes wherever it is let go.
    void Pointer(const PointerMessage& message) {
        const bool mouseHeld = stylus.Down() && stylus.Device() == PointerMessage::Device::Mouse;
        const StylusChange change = stylus.Take(message, layout);
        if (change.kind == StylusChange::Kind::None) {
            return;
        }
        WindowEvent event;
        if (change.kind == StylusChange::Kind::Press) {
            event.kind = WindowEvent::Kind::StylusDown;
            event.x = change.at.x;
            event.y = change.at.y;
            if (message.device == PointerMessage::Device::Mouse) {
                SetCapture(window);
            }
        } else {
            event.kind = WindowEvent::Kind::StylusUp;
        }
        events.push_back(event);
        if (change.kind == StylusChange::Kind::Release && mouseHeld) {
            ReleaseCapture();
        }
    }

    void Mouse(PointerMessage::Kind kind, LPARAM lParam) {
        PointerMessage message;
        message.kind = kind;
        message.x = static_cast<short>(LOWORD(lParam));
        message.y = static_cast<short>(HIWORD(lParam));
        Pointer(message);
    }

    // A pen's or a finger's pointer message; false for the mouse's, which its own messages
    // tell.
    bool PenOrTouch(UINT message, WPARAM wParam, LPARAM lParam) {
        PointerMessage pointer;
        pointer.id = GET_POINTERID_WPARAM(wParam);
        POINTER_INPUT_TYPE type = PT_POINTER;
        if (GetPointerType(pointer.id, &type) && type != PT_PEN && type != PT_TOUCH) {
            return false;
        }
        pointer.device =
            type == PT_PEN ? PointerMessage::Device::Pen : PointerMessage::Device::Touch;
        switch (message) {
            case WM_POINTERDOWN:
                pointer.kind = PointerMessage::Kind::Down;
                break;
            case WM_POINTERUPDATE:
                pointer.kind = PointerMessage::Kind::Update;
                break;
            case WM_POINTERUP:
                pointer.kind = PointerMessage::Kind::Up;
                break;
            case WM_POINTERLEAVE:
                pointer.kind = PointerMessage::Kind::Leave;
                break;
            default:
                pointer.kind = PointerMessage::Kind::CaptureLost;
                break;
        }
        pointer.inContact = IS_POINTER_INCONTACT_WPARAM(wParam);
        pointer.canceled = IS_POINTER_CANCELED_WPARAM(wParam);
        if (message != WM_POINTERCAPTURECHANGED) {
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ScreenToClient(window, &at);
            pointer.x = at.x;
            pointer.y = at.y;
        }
        Pointer(pointer);
        return true;
    }

    void Key(bool down, WPARAM wParam, LPARAM lParam) {
        WindowEvent event;
        event.kind = down ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
        int scan = static_cast<int>((lParam >> 16) & 0xFF);
        if ((lParam & (1 << 24)) != 0) {
            scan |= 0x100;
        }
        if (wParam == VK_PAUSE) {
            event.scancode = 72;  // Pause comes with the scan code of Num Lock
        } else {
            event.scancode = UsageOfScanCode(scan);
        }
        event.vk = static_cast<unsigned>(wParam);
        event.repeat = down && (lParam & (1 << 30)) != 0;
        event.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
        event.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        event.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        events.push_back(event);
    }

    void Simple(WindowEvent::Kind kind, bool on = false) {
        WindowEvent event;
        event.kind = kind;
        event.on = on;
        events.push_back(event);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == raiseMessage && raiseMessage != 0) {
            Simple(WindowEvent::Kind::RaiseAsked);
            return 0;
        }
        switch (message) {
            case WM_CLOSE:
                Simple(WindowEvent::Kind::Close);
                return 0;
            case WM_ENDSESSION:
                // The user logs off or the system shuts down: closed as by the close button,
                // the game given the moments it takes.
                if (wParam != 0) {
                    Simple(WindowEvent::Kind::Close);
                }
                return 0;
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                Draw(dc);
                EndPaint(window, &paint);
                return 0;
            }
            case WM_ERASEBKGND:
                return 1;  // the picture and its bars cover it all
            case WM_SIZE:
                Layout();
                InvalidateRect(window, nullptr, FALSE);
                if (wParam == SIZE_MINIMIZED) {
                    Simple(WindowEvent::Kind::Shown, false);
                } else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                    Simple(WindowEvent::Kind::Shown, true);
                }
                Simple(WindowEvent::Kind::Exposed);
                return 0;
            case WM_ACTIVATE:
                active = LOWORD(wParam) != WA_INACTIVE;
                Simple(WindowEvent::Kind::Focus, active);
                if (!active) {
                    PointerMessage lost;
                    lost.kind = PointerMessage::Kind::FocusLost;
                    Pointer(lost);
                }
                break;
            case WM_DPICHANGED: {
                // The system passes pointers and windows in its messages' integers.
                // NOLINTNEXTLINE(performance-no-int-to-ptr)
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
                if ((GetMessageExtraInfo() & kTouchSignatureMask) != kTouchSignature) {
                    Mouse(message == WM_LBUTTONDOWN ? PointerMessage::Kind::Down
                                                    : PointerMessage::Kind::Up,
                          lParam);
                }
                return 0;
            case WM_POINTERDOWN:
            case WM_POINTERUPDATE:
            case WM_POINTERUP:
            case WM_POINTERLEAVE:
            case WM_POINTERCAPTURECHANGED:
                if (PenOrTouch(message, wParam, lParam)) {
                    return 0;
                }
                break;  // the mouse: its own messages follow
            case WM_CAPTURECHANGED:
                // NOLINTNEXTLINE(performance-no-int-to-ptr): the window that took the capture
                if (reinterpret_cast<HWND>(lParam) != window) {
                    Mouse(PointerMessage::Kind::CaptureLost, 0);
                }
                return 0;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                Key(true, wParam, lParam);
                // Alt+F4 closes, as everywhere; other Alt keys never open the system menu.
                if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
                    break;
                }
                return 0;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                Key(false, wParam, lParam);
                return 0;
            case WM_SYSCHAR:
                return 0;  // no beep for Alt+Enter
            default:
                break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the creation's parameters
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* parts = static_cast<Parts*>(creation->lpCreateParams);
            parts->window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parts));
        }
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the window's pointer, kept by the system
        auto* parts = reinterpret_cast<Parts*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return parts != nullptr ? parts->Handle(message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
    }
};

std::uint64_t SystemNowMs() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart / (frequency.QuadPart / 1000));
}

SystemWindow::SystemWindow() : parts_(new Parts) {
    // A high-resolution timer where the system has one (Windows 10 1803 and later).
    parts_->timer =
        CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (parts_->timer == nullptr) {
        parts_->timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    parts_->raiseMessage = RegisterWindowMessageW(L"Fuselark.RaiseWindow");
}

SystemWindow::~SystemWindow() {
    Close();
    if (parts_->timer != nullptr) {
        CloseHandle(parts_->timer);
    }
    delete parts_;
}

bool SystemWindow::IsOpen() const {
    return parts_->window != nullptr;
}

bool SystemWindow::Open(const WindowSpec& spec, std::string* error) {
    Parts& parts = *parts_;
    parts.className = WideText(spec.className);
    parts.width = spec.width;
    parts.height = spec.height;
    parts.info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    parts.info.bmiHeader.biWidth = spec.width;
    parts.info.bmiHeader.biHeight = -spec.height;  // top row first
    parts.info.bmiHeader.biPlanes = 1;
    parts.info.bmiHeader.biBitCount = 32;
    parts.info.bmiHeader.biCompression = BI_RGB;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Parts::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.lpszClassName = parts.className.c_str();
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        *error = "cannot register the window class: " + SystemErrorText(GetLastError());
        return false;
    }

    // The scale that fits the work area of the monitor the window opens on, in its pixels
    // (the program is aware of each monitor's DPI).
    POINT origin = {0, 0};
    const RECT work = WorkAreaOf(nullptr, &origin);
    const UINT dpi = GetDpiForSystem();
    int largest = 1;
    for (int s = kLargestScale; s > 1; --s) {
        const SIZE outer = OuterSize(spec.width * s, spec.height * s, dpi);
        if (outer.cx <= work.right - work.left && outer.cy <= work.bottom - work.top) {
            largest = s;
            break;
        }
    }
    scale_ =
        spec.scale > 0 ? std::min(spec.scale, largest) : std::min(largest, kDefaultLargestScale);
    const SIZE outer = OuterSize(spec.width * scale_, spec.height * scale_, dpi);
    const int x = work.left + (work.right - work.left - outer.cx) / 2;
    const int y = work.top + (work.bottom - work.top - outer.cy) / 2;
    const std::wstring title = WideText(spec.title);
    CreateWindowExW(0, parts.className.c_str(), title.c_str(), kWindowedStyle, x, y, outer.cx,
                    outer.cy, nullptr, nullptr, instance, &parts);
    if (parts.window == nullptr) {
        *error = "cannot open the window: " + SystemErrorText(GetLastError());
        return false;
    }
    parts.Layout();
    gCloseOnConsoleEvent.store(parts.window);
    SetConsoleCtrlHandler(&ConsoleEvent, TRUE);
    if (spec.fullscreen) {
        ToggleFullscreen();
    }
    ShowWindow(parts.window, SW_SHOWNORMAL);
    SetForegroundWindow(parts.window);
    return true;
}

void SystemWindow::Close() {
    if (parts_->window != nullptr) {
        gCloseOnConsoleEvent.store(nullptr);
        SetWindowLongPtrW(parts_->window, GWLP_USERDATA, 0);
        DestroyWindow(parts_->window);
        parts_->window = nullptr;
        parts_->events.clear();
    }
}

void SystemWindow::ToggleFullscreen() {
    HWND window = parts_->window;
    if (window == nullptr) {
        return;
    }
    if (!fullscreen_) {
        parts_->placement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window, &parts_->placement);
        const RECT monitor = MonitorOf(window);
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                     monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, kWindowedStyle | WS_VISIBLE);
        SetWindowPlacement(window, &parts_->placement);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullscreen_ = !fullscreen_;
    parts_->Layout();
    InvalidateRect(window, nullptr, FALSE);
}

void SystemWindow::SetTitle(const std::string& title) {
    if (parts_->window != nullptr) {
        SetWindowTextW(parts_->window, WideText(title).c_str());
    }
}

void SystemWindow::Raise() {
    HWND window = parts_->window;
    if (window == nullptr) {
        return;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    // Above every other window once, then among them again: the system restacks it even where
    // it counts the window on top already.
    constexpr UINT kOnlyOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder);
    SetForegroundWindow(window);
}

void SystemWindow::Present(const std::uint32_t* pixels) {
    Parts& parts = *parts_;
    if (parts.window == nullptr) {
        return;
    }
    parts.shown.assign(pixels, pixels + static_cast<std::size_t>(parts.width) * parts.height);
    HDC dc = GetDC(parts.window);
    parts.Draw(dc);
    ReleaseDC(parts.window, dc);
}

// Asking the system for its messages is a call into it each time (under Wine, a word with its
// server), and the loop asks again and again while it works through one waking: the messages
// are fetched at most once a millisecond of the real clock, the precision every input is
// stamped with, and always after a wait.
void SystemWindow::TakeEvents(std::vector<WindowEvent>* events) {
    Parts& parts = *parts_;
    const std::uint64_t now = SystemNowMs();
    if (!parts.fetchedAll || now != parts.fetchedAtMs) {
        parts.fetchedAll = true;
        parts.fetchedAtMs = now;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                DispatchMessageW(&message);
            }
        }
        if (parts.window != nullptr && parts.active) {
            parts.pads.Poll([&](PadButton button, bool down) {
                WindowEvent event;
                event.kind = down ? WindowEvent::Kind::PadDown : WindowEvent::Kind::PadUp;
                event.button = button;
                parts.events.push_back(event);
            });
        }
    }
    // What the window's procedure was told meanwhile, also by calls of the program's own.
    events->insert(events->end(), parts.events.begin(), parts.events.end());
    parts.events.clear();
}

void SystemWindow::Wait(std::optional<std::uint64_t> timeoutMs) {
    // A controller is asked for its buttons at least this often while one is there.
    if (parts_->pads.AnyConnected()) {
        timeoutMs = std::min<std::uint64_t>(timeoutMs.value_or(kPadPollMs), kPadPollMs);
    }
    if (timeoutMs && *timeoutMs == 0) {
        return;
    }
    HANDLE handles[1] = {parts_->timer};
    DWORD count = 0;
    if (timeoutMs && parts_->timer != nullptr) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(*timeoutMs) * 10000;  // relative, in 100 ns
        SetWaitableTimerEx(parts_->timer, &due, 0, nullptr, nullptr, nullptr, 0);
        count = 1;
    }
    const DWORD limit = timeoutMs && count == 0
                            ? static_cast<DWORD>(std::min<std::uint64_t>(*timeoutMs, 0x7FFFFFFF))
                            : INFINITE;
    // A timer that fell due while a message woke the wait is set afresh by the next one.
    MsgWaitForMultipleObjectsEx(count, handles, limit, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    parts_->fetchedAll = false;
}
