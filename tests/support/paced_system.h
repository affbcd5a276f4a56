// The system a real-time backend runs on, faked for tests of the paced loop: a real clock that
// jumps while the loop waits in the system, and events (input, the window's close button, the
// practice tools' keys) that come at given times. The loop under test is the very one the
// window and the page run.
//
// Events come at real times, or, with EventsByGameTime, when the game's clock as the loop
// paces it reaches their time: then, after a rewind, the events after the moment gone back to
// come again, as a player who plays the same again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/paced_loop.h"

// What the screen shows now.
std::vector<std::uint32_t> Screen();

class FakeClock : public RealClock {
 public:
    std::uint64_t now = 0;
    std::uint64_t NowMs() override { return now; }
};

// A Rewind event with wParam n stands for n presses at once. A Key is a key of the player's,
// handed to the loop as the window hands it (QueueKey): WM_KEYDOWN or WM_KEYUP of the virtual
// key wParam, or, with wParam 0, of a controller's back button. A Tool event is the practice
// tool wParam (a PracticeTool) for slot lParam; a Seek event seeks a replay to wParam ms.
struct LoopEvent {
    enum class Kind { Input, Key, Close, Screenshot, Pause, Step, Rewind, Tool, Seek };
    std::uint64_t at = 0;
    Kind kind = Kind::Input;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint64_t ageMs = 0;  // an input made this long before it comes (the page's events)
};

// The input of a script as events at its times.
std::vector<LoopEvent> EventsOfScript(const Script& script);

enum class EventTimes { Real, EventsByGameTime };

class FakeSystem : public EventSource {
 public:
    explicit FakeSystem(std::vector<LoopEvent> events, EventTimes times = EventTimes::Real);

    void Attach(PacedLoop* loop) { loop_ = loop; }

    void TakeEvents() override;
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override;
    void TakeScreenshot() override;
    void OverlayChanged() override { ++overlayChanges; }
    void Rewound(std::uint64_t from, std::uint64_t to) override { rewinds.push_back({from, to}); }

    FakeClock clock;
    // What the screen showed at each screenshot, and the game time then.
    struct Picture {
        std::uint64_t gameMs;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Picture> screenshots;
    int overlayChanges = 0;
    // Runs each time the loop waits in the system: the game is waiting, its picture shown.
    std::function<void()> eachWait;
    // Runs as the close comes, before the loop is told.
    std::function<void()> atClose;
    // Where an input goes, as a backend hands it on (true: it took it); none: to the loop.
    std::function<bool(const LoopEvent&)> route;
    // For each rewind, the game's clock where it acted and where the game went on after it.
    struct Rewind {
        std::uint64_t from;
        std::uint64_t to;
    };
    std::vector<Rewind> rewinds;

 private:
    // The time of event i on the real clock.
    std::uint64_t RealTimeOf(std::size_t i);

    std::vector<LoopEvent> events_;
    std::vector<bool> done_;
    EventTimes times_;
    std::size_t next_ = 0;
    std::uint64_t lastGameTime_ = 0;

    PacedLoop* loop_ = nullptr;
};

// A backend over the paced loop and the faked system.
class LoopBackend : public Backend {
 public:
    LoopBackend(FakeSystem& system, InputRecorder* recorder, ScriptFeeder* replay)
        : loop_(system.clock, system, recorder, replay) {
        system.Attach(&loop_);
        InstallBackend(this);
    }
    ~LoopBackend() override { InstallBackend(nullptr); }
    LoopBackend(const LoopBackend&) = delete;
    LoopBackend& operator=(const LoopBackend&) = delete;

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        loop_.WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override {
        sleeps.push_back({LogicalNow(), LogicalNow() + ms, Screen()});
        sleeping = true;
        loop_.SleepFor(ms);
        sleeping = false;
    }

    PacedLoop& Loop() { return loop_; }

    // The game's pauses, from their start to their end, and what the screen showed as each
    // began (what it shows until it ends).
    struct Pause {
        std::uint64_t start;
        std::uint64_t end;
        std::vector<std::uint32_t> screen;
    };
    std::vector<Pause> sleeps;
    bool sleeping = false;  // the game is in one of its pauses

 private:
    PacedLoop loop_;
};
