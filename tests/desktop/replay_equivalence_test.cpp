// A game played live (input at real times, a clock paced by a real one that the handlers
// slow down) and recorded, then replayed by the headless runner and by the window's replay
// feeder, must be the same game: the same messages at the same logical times.
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/clock_pacing.h"
#include "platform/headless/runner.h"
#include "platform/input_recorder.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/sdl/replay_feeder.h"

namespace {

struct Seen {
    DWORD time;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen;

class FakeClock : public RealClock {
 public:
    std::uint64_t now = 0;
    std::uint64_t NowMs() override { return now; }
};

// Set while the game is played live: handlers then cost real time.
FakeClock* liveClock = nullptr;

constexpr UINT kStep = WM_USER + 1;

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetTimer(window, 1, 3, nullptr);
            SetTimer(window, 2, 11, nullptr);
            return 0;
        case WM_TIMER:
            seen.push_back({GetTickCount(), message, wParam, 0});
            if (wParam == 1 && liveClock) {
                liveClock->now += 2;  // a slow machine: the 3 ms timer nearly fills it
            }
            if (wParam == 2) {
                PostMessageW(window, kStep, 0, 0);
            }
            return 0;
        case kStep:
            seen.push_back({GetTickCount(), message, wParam, lParam});
            return 0;
        case WM_LBUTTONDOWN:
            seen.push_back({GetTickCount(), message, wParam, lParam});
            Sleep(40);  // a blocking pause: input meanwhile waits
            SetTimer(window, 3, 25, nullptr);
            return 0;
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
            seen.push_back({GetTickCount(), message, wParam, lParam});
            if (message == WM_KEYDOWN) {
                KillTimer(window, 3);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Program() {
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.lpszClassName = L"TEST";
    RegisterClassW(&windowClass);
    CreateWindowExW(0, L"TEST", L"Test", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, nullptr, nullptr, HINSTANCE(1), nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        DispatchMessageW(&message);
    }
    return 0;
}

struct Event {
    std::uint64_t realMs;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The window backend's waiting, with the system's events replaced by a list at real times
// and the real clock by one that jumps.
class LiveBackend : public Backend {
 public:
    LiveBackend(std::vector<Event> events, std::uint64_t endMs, InputRecorder& recorder)
        : events_(events.begin(), events.end()),
          endMs_(endMs),
          recorder_(recorder),
          pacer_(clock_) {
        liveClock = &clock_;
    }
    ~LiveBackend() override { liveClock = nullptr; }

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        for (;;) {
            TakeEvents();
            std::uint64_t now = LogicalNow();
            WaitDecision d = DecideWait(now, hasDeadline, deadline, !pending_.empty(), pacer_);
            switch (d.kind) {
                case WaitDecision::Kind::ReachDeadline:
                    AdvanceClockTo(d.clockTo);
                    return;
                case WaitDecision::Kind::Deliver: {
                    AdvanceClockTo(d.clockTo);
                    Event e = pending_.front();
                    pending_.pop_front();
                    recorder_.Record(LogicalNow(), e.message, e.wParam, e.lParam);
                    PostInput(MainWindow(), e.message, e.wParam, e.lParam);
                    return;
                }
                case WaitDecision::Kind::Wait: {
                    if (clock_.now >= endMs_ && events_.empty()) {
                        PostQuitMessage(0);
                        return;
                    }
                    std::uint64_t wake = d.waitMs ? clock_.now + *d.waitMs : endMs_;
                    if (!events_.empty()) {
                        wake = std::min(wake, events_.front().realMs);
                    }
                    clock_.now = std::max(clock_.now, std::min(wake, endMs_));
                    break;
                }
            }
        }
    }

    void SleepFor(std::uint32_t ms) override {
        std::uint64_t target = LogicalNow() + ms;
        AdvanceClockTo(target);
        if (std::optional<std::uint64_t> wait = pacer_.WaitUntil(target)) {
            clock_.now += *wait;
        }
        TakeEvents();
    }

 private:
    void TakeEvents() {
        while (!events_.empty() && events_.front().realMs <= clock_.now) {
            pending_.push_back(events_.front());
            events_.pop_front();
        }
    }

    FakeClock clock_;
    std::deque<Event> events_;
    std::deque<Event> pending_;
    std::uint64_t endMs_;
    InputRecorder& recorder_;
    ClockPacer pacer_;
};

// The window's replay, with real-time waits that take no time.
class FeederBackend : public Backend {
 public:
    explicit FeederBackend(ReplayFeeder& feeder) : feeder_(feeder) {}
    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        ReplayStep step = feeder_.Next(LogicalNow(), hasDeadline, deadline);
        switch (step.kind) {
            case ReplayStep::Kind::Deliver:
                PostInput(MainWindow(), step.input.message, step.input.wParam, step.input.lParam);
                break;
            case ReplayStep::Kind::AdvanceTo:
                AdvanceClockTo(step.clockTo);
                break;
            case ReplayStep::Kind::Finished:
                PostQuitMessage(0);
                break;
        }
    }
    void SleepFor(std::uint32_t ms) override { AdvanceClockTo(LogicalNow() + ms); }

 private:
    ReplayFeeder& feeder_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const InspectTable kNoFields{nullptr, 0};

// How many of the messages seen were input, not timer ticks or enemy steps.
int InputsSeen(const std::vector<Seen>& messages) {
    int inputs = 0;
    for (const Seen& s : messages) {
        inputs += s.message != WM_TIMER && s.message != kStep;
    }
    return inputs;
}

// Plays a script as the window's replay does, through the feeder; what the program saw.
std::vector<Seen> PlayInTheWindow(const Script& script) {
    ReplayFeeder feeder;
    std::string error;
    EXPECT_TRUE(feeder.Load(script, &error)) << error;
    ResetPlatform();
    seen.clear();
    {
        FeederBackend window(feeder);
        InstallBackend(&window);
        Program();
        InstallBackend(nullptr);
    }
    return seen;
}

}  // namespace

TEST(ReplayEquivalence, ARecordedGamePlaysTheSameHeadlessAndInTheWindow) {
    const LPARAM at = MAKELPARAM(30, 270);
    const std::vector<Event> events = {
        {57, WM_LBUTTONDOWN, MK_LBUTTON, at},
        {60, WM_LBUTTONUP, 0, at},  // during the 40 ms pause
        {130, WM_KEYDOWN, VK_RIGHT, 0},
        {130, WM_KEYDOWN, VK_RIGHT, 0},  // the system's repeat, in the same millisecond
        {201, WM_KEYUP, VK_RIGHT, 0},
        {240, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
        {241, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
        {300, WM_KEYDOWN, VK_RETURN, 0},
        {300, WM_KEYUP, VK_RETURN, 0},
    };
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("fuselark-live-" + std::to_string(getpid()) + ".scn"))
                                 .string();

    std::ostringstream errors;
    InputRecorder recorder(errors);
    ASSERT_TRUE(recorder.Start(path, 7));
    ResetPlatform();
    seen.clear();
    {
        LiveBackend live(events, 400, recorder);
        InstallBackend(&live);
        Program();
        recorder.Finish(LogicalNow());
        InstallBackend(nullptr);
    }
    const std::vector<Seen> played = seen;
    ASSERT_EQ(errors.str(), "");
    ASSERT_EQ(InputsSeen(played), static_cast<int>(events.size()))
        << "every input reached the game";

    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(path, ReadAll(path), ScriptWorld{&kNoFields}, &script, &error))
        << error;

    seen.clear();
    PlayResult result = PlayScript(script, ScriptWorld{&kNoFields}, PlayOutputs{}, Program);
    ASSERT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(seen, played) << "headless replay differs\n" << ReadAll(path);

    EXPECT_EQ(PlayInTheWindow(script), played) << "window replay differs\n" << ReadAll(path);
    ResetPlatform();
    std::filesystem::remove(path);
}

TEST(ReplayFeeder, FollowsTheRunnersRulesForHandWrittenScripts) {
    // Scripts a person writes use tap, wait and at in the past too; both hosts agree.
    const char* text =
        "seed 3\n"
        "wait 20\n"
        "tap 10 270\n"
        "wait 0\n"
        "keydown LEFT\n"
        "at 5\n"  // already past: as wait 0
        "keyup LEFT\n"
        "press 1 2\n"
        "wait 33\n"
        "release\n"
        "at 200\n";
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript("hand.scn", text, ScriptWorld{&kNoFields}, &script, &error)) << error;

    seen.clear();
    PlayResult result = PlayScript(script, ScriptWorld{&kNoFields}, PlayOutputs{}, Program);
    ASSERT_EQ(result.status, 0) << result.message;
    const std::vector<Seen> headless = seen;
    // tap (press and release), keydown, keyup, press, release
    ASSERT_EQ(InputsSeen(headless), 6) << "every input reached the game";

    EXPECT_EQ(PlayInTheWindow(script), headless);
    ResetPlatform();
}

TEST(ReplayFeeder, OnlyInputCanBeReplayed) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tap 1 1\nexpect-ended\n", "game.scn:2: only input can be replayed"},
        {"wait 10\n\n# shot\nscreenshot out.png\n", "game.scn:4: only input can be replayed"},
        {"expect-timer 25 running\n", "game.scn:1: only input can be replayed"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript("game.scn", c.text, ScriptWorld{&kNoFields}, &script, &error))
            << error;
        ReplayFeeder feeder;
        EXPECT_FALSE(feeder.Load(script, &error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}
