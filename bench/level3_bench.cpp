// One logical second of play on level 3 beside its floor: as many bare 20 x 20 copies as the
// second made drawing calls into the window, and as many bare queue round trips as it handled
// messages.
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "bench/floors.h"
#include "bench/level3_play.h"
#include "platform/platform.h"

namespace {

constexpr std::uint64_t kSecondMs = 1000;

void BM_Level3Second(benchmark::State& state) {
    StartLevel3Play();
    PlayedSpan last;
    for (auto _ : state) {
        last = PlayLevel3For(kSecondMs);
    }
    if (game.screenState != kScreenPlaying || game.lives != 3 || game.level != 3) {
        state.SkipWithError("the level-3 play did not go on undisturbed");
    }
    state.counters["messages"] = static_cast<double>(last.messages);
    state.counters["drawings"] = static_cast<double>(last.drawings);
}
BENCHMARK(BM_Level3Second)->Unit(benchmark::kMicrosecond);

void BM_Level3Floor(benchmark::State& state) {
    StartLevel3Play();
    PlayedSpan second = PlayLevel3For(kSecondMs);
    SpriteCopyFloor copies;
    QueueFloor queue;
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < second.drawings; ++i) {
            copies.Copy(static_cast<int>(i % 11) * 20, static_cast<int>(i % 13) * 20);
        }
        for (std::uint64_t i = 0; i < second.messages; ++i) {
            queue.RoundTrip(WM_TIMER);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(queue.Handled());
    state.counters["messages"] = static_cast<double>(second.messages);
    state.counters["drawings"] = static_cast<double>(second.drawings);
}
BENCHMARK(BM_Level3Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
