// Runs timers of 3, 11, 20 and 25 ms together, as in play, in a real window paced by the
// real clock, and reports how many ticks each achieved a second against its nominal rate,
// and the CPU time the process used. Every 3 ms tick marks the picture changed, so that a
// frame is presented at each display refresh as in play.
//
//   fuselark_tick_rates [SECONDS] [--no-draw]
//
// --no-draw leaves the picture alone, to tell the cost of waking from the cost of presenting.
#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>

#include "platform/backend.h"
#include "platform/internal.h"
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
                NotifyScreenChanged();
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

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    draw = !(argc > 2 && std::string(argv[2]) == "--no-draw");
    if (seconds <= 0) {
        std::fprintf(stderr, "fuselark_tick_rates: SECONDS must be a positive whole number\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuselark_tick_rates: no display (SDL: %s)\n", SDL_GetError());
        return 1;
    }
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
        std::printf("real %.3f s, logical %.3f s, CPU %.2f %% of one core\n", real,
                    GetTickCount() / 1000.0, 100.0 * cpu / real);
        for (UINT period : kPeriods) {
            double rate = ticks[period] / real;
            double nominal = 1000.0 / period;
            std::printf("%2u ms timer: %8.2f ticks/s, nominal %8.2f, %+6.2f %%\n", period, rate,
                        nominal, 100.0 * (rate - nominal) / nominal);
        }
    }
    SDL_Quit();
    return 0;
}
