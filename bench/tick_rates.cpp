// Runs timers of 3, 11, 20 and 25 ms together, as in play, in a real window paced by the
// real clock, and reports how many ticks each achieved a second against its nominal rate,
// and the CPU time the process used. Every 3 ms tick draws a pixel, so that a
// frame is presented at each display refresh as in play.
//
//   fuselark_tick_rates [SECONDS] [--no-draw]
//
// --no-draw leaves the picture alone, to tell the cost of waking from the cost of presenting.
#include <SDL2/SDL.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr UINT kPeriods[] = {3, 11, 20, 25};
constexpr std::uintptr_t kStopTimer = 999;

std::map<std::uintptr_t, long> ticks;
bool draw = true;

LRESULT BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kStopTimer) {
                DestroyWindow(window);
                return 0;
            }
            ++ticks[wParam];
            if (wParam == 3 && draw) {
                // A dot drawn, as the game draws: the picture changed, so it is presented.
                HDC dc = GetDC(window);
                Rectangle(dc, 0, 0, 1, 1);
                ReleaseDC(window, dc);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole number text stands for, from 1 to 3600; 0 when it is anything else.
int ParseSeconds(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 1 && value <= 3600
               ? static_cast<int>(value)
               : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    int next = 1;
    if (next < argc && std::string(argv[next]) != "--no-draw") {
        seconds = ParseSeconds(argv[next]);
        if (seconds == 0) {
            std::fprintf(stderr,
                         "fuselark_tick_rates: SECONDS: '%s' is not a whole number from 1 to "
                         "3600\n",
                         argv[next]);
            return 2;
        }
        ++next;
    }
    if (next < argc && std::string(argv[next]) == "--no-draw") {
        draw = false;
        ++next;
    }
    if (next < argc) {
        std::fprintf(stderr, "fuselark_tick_rates: unexpected argument '%s'\n", argv[next]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuselark_tick_rates: no display (SDL: %s)\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        SdlBackendOptions options;
        options.scale = 2;
        SdlBackend backend(options);
        InstallBackend(&backend);
        WNDCLASSW windowClass;
        windowClass.lpfnWndProc = BenchWindowProc;
        windowClass.lpszClassName = L"TICKBENCH";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, L"TICKBENCH", L"Fuselark tick rates", WS_VISIBLE,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      nullptr, nullptr, HINSTANCE(1), nullptr);
        for (UINT period : kPeriods) {
            SetTimer(window, period, period, nullptr);
        }
        SetTimer(window, kStopTimer, static_cast<UINT>(seconds * 1000), nullptr);
        double cpuStart = CpuSeconds();
        auto realStart = std::chrono::steady_clock::now();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) {
            DispatchMessageW(&message);
        }
        double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
        double cpu = CpuSeconds() - cpuStart;
        InstallBackend(nullptr);
        if (!backend.WindowError().empty()) {
            std::fprintf(stderr, "%s\n", backend.WindowError().c_str());
            status = 1;
        } else {
            std::printf("real %.3f s, logical %.3f s, CPU %.2f %% of one core\n", real,
                        GetTickCount() / 1000.0, 100.0 * cpu / real);
            for (UINT period : kPeriods) {
                double rate = ticks[period] / real;
                double nominal = 1000.0 / period;
                std::printf("%2u ms timer: %8.2f ticks/s, nominal %8.2f, %+6.2f %%\n", period, rate,
                            nominal, 100.0 * (rate - nominal) / nominal);
            }
        }
    }
    SDL_Quit();
    return status;
}
