// One message posted, taken by GetMessageW and dispatched to a window procedure, beside the
// bare ring and call it stands for.
#include <benchmark/benchmark.h>

#include "bench/floors.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Kept outside the benchmark because the window procedure is handed no benchmark state; it is not
// zeroed between repetitions, so its value is a running total.
std::uint64_t handled = 0;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++handled;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void BM_PostAndDispatch(benchmark::State& state) {
    ResetPlatform();
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = L"QUEUEBENCH";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"QUEUEBENCH", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  HINSTANCE(1), nullptr);
    MSG message;
    // Emptied before timing, since a message left over could be taken in the loop in place of the
    // posted one.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {  // the first paint
        DispatchMessageW(&message);
    }
    for (auto _ : state) {
        PostMessageW(window, WM_USER, 0, 0);
        // The post just before gives this call a message to return, so it does not wait; one in
        // and one out keeps the queue from growing.
        GetMessageW(&message, nullptr, 0, 0);
        DispatchMessageW(&message);
    }
    benchmark::DoNotOptimize(handled);
    ResetPlatform();
}
BENCHMARK(BM_PostAndDispatch);

void BM_QueueRoundTrip(benchmark::State& state) {
    // Built outside the timed loop, so that only round trips are measured.
    QueueFloor floor;
    for (auto _ : state) {
        floor.RoundTrip(WM_USER);
    }
    benchmark::DoNotOptimize(floor.Handled());
}
BENCHMARK(BM_QueueRoundTrip);

}  // namespace
