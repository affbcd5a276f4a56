// The practice tools' costs: capturing and restoring the whole machine beside a copy of the
// bytes it holds, the time from the rewind key to the picture of the moment gone back to, and
// the history a ten-minute game keeps.
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/game_state.h"
#include "bench/level3_play.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/sdl/zstd_codec.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/win32/zlib_codec.h"

namespace {

// The machine as level 3 leaves it after a few seconds of play: five enemies under way.
void PlayIntoLevel3() {
    StartLevel3Play();
    PlayLevel3For(5000);
}

void BM_CaptureMachine(benchmark::State& state) {
    PlayIntoLevel3();
    MachineImage image;
    for (auto _ : state) {
        CaptureMachine(&image);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_CaptureMachine)->Unit(benchmark::kMicrosecond);

void BM_RestoreMachine(benchmark::State& state) {
    PlayIntoLevel3();
    MachineImage image;
    CaptureMachine(&image);
    for (auto _ : state) {
        if (!RestoreMachine(image)) {
            state.SkipWithError("the image was refused");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_RestoreMachine)->Unit(benchmark::kMicrosecond);

// The floor of both: as many bytes copied from one buffer to another.
void BM_CopyMachineBytes(benchmark::State& state) {
    PlayIntoLevel3();
    MachineImage image;
    CaptureMachine(&image);
    std::vector<std::uint8_t> copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_CopyMachineBytes)->Unit(benchmark::kMicrosecond);

// The window's loop with the practice tools on, over a real clock that jumps: the game plays
// as fast as it can, every wait reaching its deadline at once.
class JumpingClock final : public RealClock, public EventSource {
 public:
    std::uint64_t NowMs() override { return now_; }
    void TakeEvents() override {}
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override {
        now_ += timeoutMs.value_or(1);
    }
    void TakeScreenshot() override {}
    void Rewound(std::uint64_t /*from*/, std::uint64_t /*to*/) override { rewound = true; }

    bool rewound = false;

 private:
    std::uint64_t now_ = 0;
};

constexpr UINT kStopMessage = WM_USER + 0x3F01;  // to no window: the end of a span

// A replay that holds no input, only its length: the game plays on as the bench set it up.
Script ReplayOfLength(std::uint64_t ms) {
    Script script;
    script.fileName = "bench-replay";
    ScriptCommand at;
    at.op = ScriptOp::At;
    at.number = ms;
    script.commands.push_back(at);
    return script;
}

class PracticeBackend final : public Backend {
 public:
    // With replayMs, the loop plays a replay of that length. The keyframes are packed by the
    // Linux edition's codec unless another is given.
    explicit PracticeBackend(std::uint64_t replayMs = 0, KeyframeCodec* codec = nullptr)
        : replay_(ReplayOfLength(replayMs)),
          loop_(clock_, clock_, nullptr, replayMs > 0 ? &replay_ : nullptr) {
        loop_.EnablePractice(codec != nullptr ? *codec : codec_);
    }

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        if (LogicalNow() >= until_ || (stopWhenRewound_ && clock_.rewound)) {
            PostMessageW(nullptr, kStopMessage, 0, 0);
            return;
        }
        loop_.WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override { loop_.SleepFor(ms); }

    // Plays on for ms of game time, or until a rewind has put the game back.
    void Play(std::uint64_t ms, bool untilRewound = false) {
        until_ = LogicalNow() + ms;
        stopWhenRewound_ = untilRewound;
        clock_.rewound = false;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) {
            if (!message.hwnd && message.message == kStopMessage) {
                break;
            }
            game.elapsedTime = 0;  // the panel's clock never runs out
            DispatchMessageW(&message);
        }
    }

    PacedLoop& Loop() { return loop_; }

 private:
    JumpingClock clock_;
    ZstdCodec codec_;
    ScriptFeeder replay_;
    PacedLoop loop_;
    std::uint64_t until_ = 0;
    bool stopWhenRewound_ = false;
};

// From the rewind key to the picture of the moment a minute back, on level 3 at its busiest:
// the keyframe unpacked and put back, the game played on from it to the moment, the screen
// composed.
void BM_RewindOneMinute(benchmark::State& state) {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    for (auto _ : state) {
        state.PauseTiming();
        PlayIntoLevel3();
        std::optional<PracticeBackend> backend;
        backend.emplace();
        InstallBackend(&*backend);
        backend->Play(70'000);
        const std::uint64_t before = LogicalNow();
        state.ResumeTiming();
        for (int press = 0; press < 12; ++press) {
            backend->Loop().Rewind();
        }
        backend->Play(UINT64_MAX / 2, true);
        ComposeScreen(picture.data());
        state.PauseTiming();
        if (LogicalNow() + 60'000 != before) {
            state.SkipWithError("the rewind did not go back a minute");
        }
        InstallBackend(nullptr);
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RewindOneMinute)->Unit(benchmark::kMillisecond)->Iterations(10);

// A replay of level 3 at its busiest, sought: from the key to the composed picture of the
// moment ten minutes on (the game played there at full speed from the present, keyframes kept
// on the way), and of a kept keyframe's moment back (put back, nothing to play on).
void BM_SeekReplay(benchmark::State& state) {
    const bool back = state.range(0) != 0;
    constexpr std::uint64_t kTenMinutes = 10 * 60 * 1000;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    for (auto _ : state) {
        state.PauseTiming();
        PlayIntoLevel3();
        std::optional<PracticeBackend> backend;
        backend.emplace(kTenMinutes + 120'000);
        InstallBackend(&*backend);
        backend->Play(1000);
        std::uint64_t target = LogicalNow() + kTenMinutes;
        if (back) {
            backend->Loop().SeekTo(target);
            backend->Play(UINT64_MAX / 2, true);
            target = *backend->Loop().History()->StartOf(LogicalNow() - kTenMinutes / 2);
        }
        state.ResumeTiming();
        backend->Loop().SeekTo(target);
        backend->Play(UINT64_MAX / 2, true);
        ComposeScreen(picture.data());
        state.PauseTiming();
        if (LogicalNow() != target) {
            state.SkipWithError("the seek did not land on its moment");
        }
        InstallBackend(nullptr);
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SeekReplay)
    ->ArgName("back")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Ten minutes of level 3 with the practice tools on: the bytes the history holds, and what the
// process's resident size grew by (the machine itself and the game were there before).
// Ten minutes of level 3 with the tools on, the keyframes packed by the Linux edition's codec
// (zstd) or the Windows edition's (zlib).
template <typename Codec>
void BM_HistoryOfTenMinutes(benchmark::State& state) {
    std::size_t kept = 0;
    std::size_t grown = 0;
    std::size_t keyframes = 0;
    for (auto _ : state) {
        PlayIntoLevel3();
        Codec codec;
        PracticeBackend backend(0, &codec);
        InstallBackend(&backend);
        const std::size_t before = ResidentBytes();
        backend.Play(10 * 60 * 1000);
        grown = ResidentBytes() - before;
        kept = backend.Loop().History()->Bytes();
        keyframes = backend.Loop().History()->KeyframeCount();
        InstallBackend(nullptr);
    }
    state.counters["history_MB"] = static_cast<double>(kept) / 1e6;
    state.counters["resident_growth_MB"] = static_cast<double>(grown) / 1e6;
    state.counters["keyframes"] = static_cast<double>(keyframes);
}
BENCHMARK_TEMPLATE(BM_HistoryOfTenMinutes, ZstdCodec)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_HistoryOfTenMinutes, ZlibCodec)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
