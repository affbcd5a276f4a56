// The least a Win32 program does to look like the Windows edition playing level 1 at 2x: the
// yardstick for its CPU while playing (windows_play_vs_bare.sh). It opens a window of 480 x 588
// client pixels titled "Fuselark bare play"; it wakes at the periods of level 1's timers (the
// enemies' 11 ms, the contact check's 25 ms and the turns' 110 ms) on a high-resolution
// waitable timer, each time moves a 20 x 20 square in a 240 x 294 picture, and shows the
// picture by StretchDIBits at 2x, nearest pixels, at most once a display refresh and only when
// it changed, until it is closed.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>
#include <windows.h>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 294;
constexpr int kScale = 2;
constexpr std::uint64_t kPeriods[] = {11, 25, 110};
constexpr std::uint64_t kRefreshMs = 16;
constexpr DWORD kHighResolutionTimer = 0x00000002;

bool gClosed = false;

std::uint64_t NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart / (frequency.QuadPart / 1000));
}

// Moves a square one step along the picture's rows, the floor green where it was.
void MoveSquare(std::vector<std::uint32_t>& picture, int& step) {
    auto fill = [&](int at, std::uint32_t rgb) {
        const int x = (at * 20) % (kWidth - 20);
        const int y = ((at * 20) / (kWidth - 20) * 20) % (kHeight - 20);
        for (int row = 0; row < 20; ++row) {
            std::fill_n(&picture[static_cast<std::size_t>(y + row) * kWidth + x], 20, rgb);
        }
    };
    fill(step, 0x0066FF66u);
    ++step;
    fill(step, 0x00CC2222u);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        gClosed = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"FuselarkBarePlay";
    RegisterClassExW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer = {0, 0, kWidth * kScale, kHeight * kScale};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Fuselark bare play", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer == nullptr) {
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight, 0x0066FF66u);
    int step = 0;
    const std::uint64_t start = NowMs();
    std::uint64_t due[std::size(kPeriods)];
    for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
        due[i] = start + kPeriods[i];
    }
    bool changed = true;
    std::uint64_t lastShown = 0;
    while (!gClosed) {
        const std::uint64_t now = NowMs();
        for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
            if (due[i] <= now) {
                MoveSquare(picture, step);
                changed = true;
                due[i] = due[i] + kPeriods[i] <= now ? now + kPeriods[i] : due[i] + kPeriods[i];
            }
        }
        if (changed && now >= lastShown + kRefreshMs) {
            HDC dc = GetDC(window);
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, 0, 0, kWidth * kScale, kHeight * kScale, 0, 0, kWidth, kHeight,
                          picture.data(), &info, DIB_RGB_COLORS, SRCCOPY);
            ReleaseDC(window, dc);
            lastShown = now;
            changed = false;
        }
        std::uint64_t next = *std::min_element(std::begin(due), std::end(due));
        if (changed) {
            next = std::min(next, lastShown + kRefreshMs);
        }
        LARGE_INTEGER wait;
        wait.QuadPart = -static_cast<LONGLONG>(next > now ? next - now : 0) * 10000;
        SetWaitableTimerEx(timer, &wait, 0, nullptr, nullptr, nullptr, 0);
        MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    DestroyWindow(window);
    CloseHandle(timer);
    return 0;
}
