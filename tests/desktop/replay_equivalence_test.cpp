// A game played live through the window's own loop (input at real times, a clock paced by a
// real one that the handlers slow down) and recorded, then replayed by the headless runner and
// by the window's loop, must be the same game: the same messages at the same logical times.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "app/game_state.h"
#include "platform/backend.h"
#include "platform/headless/runner.h"
#include "platform/platform.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"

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
            Sleep(40);  // a blocking pause: input made meanwhile comes when it ends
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

// The system, faked: events at given real times on a real clock that jumps while the loop
// waits in the system, and the window's close button at closeMs.
class FakeSystem : public EventSource {
 public:
    FakeSystem(std::vector<Event> events, std::uint64_t closeMs)
        : events_(events.begin(), events.end()), closeMs_(closeMs) {}

    void Attach(PacedLoop* loop) { loop_ = loop; }

    void TakeEvents() override {
        while (!events_.empty() && events_.front().realMs <= clock.now) {
            const Event e = events_.front();
            events_.pop_front();
            loop_->QueueInput(e.message, e.wParam, e.lParam);
        }
        if (!closed_ && clock.now >= closeMs_) {
            closed_ = true;
            loop_->QueueClose();
        }
    }
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override {
        std::uint64_t wake = timeoutMs ? clock.now + *timeoutMs : closeMs_;
        if (!events_.empty()) {
            wake = std::min(wake, events_.front().realMs);
        }
        clock.now = std::max(clock.now, closed_ ? wake : std::min(wake, closeMs_));
        TakeEvents();
    }
    void TakeScreenshot() override {}

    FakeClock clock;

 private:
    std::deque<Event> events_;
    std::uint64_t closeMs_;
    bool closed_ = false;
    PacedLoop* loop_ = nullptr;
};

// The window's backend with the system faked: the very loop the window runs.
class LoopBackend : public Backend {
 public:
    LoopBackend(FakeSystem& system, InputRecorder* recorder, ScriptFeeder* replay)
        : loop_(system.clock, system, recorder, replay) {
        system.Attach(&loop_);
    }
    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        loop_.WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override { loop_.SleepFor(ms); }

 private:
    PacedLoop loop_;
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

// Plays a script as the window's replay does (on a real clock that jumps); what the program
// saw.
std::vector<Seen> PlayInTheWindow(const Script& script) {
    std::string error;
    EXPECT_TRUE(OnlyInput(script, &error)) << error;
    ScriptFeeder feeder(script);
    ResetPlatform();
    seen.clear();
    {
        FakeSystem system({}, std::numeric_limits<std::uint64_t>::max());
        LoopBackend window(system, nullptr, &feeder);
        InstallBackend(&window);
        Program();
        InstallBackend(nullptr);
    }
    return seen;
}

// Plays events live in the window, recording to path; what the program saw.
std::vector<Seen> PlayLive(const std::vector<Event>& events, std::uint64_t closeMs,
                           const std::string& path, int (*program)() = Program) {
    std::ostringstream errors;
    InputRecorder recorder(errors);
    EXPECT_TRUE(recorder.Start(path, 7));
    ResetPlatform();
    seen.clear();
    {
        FakeSystem system(events, closeMs);
        liveClock = &system.clock;
        LoopBackend live(system, &recorder, nullptr);
        InstallBackend(&live);
        program();
        recorder.Finish(LogicalNow());
        InstallBackend(nullptr);
        liveClock = nullptr;
    }
    EXPECT_EQ(errors.str(), "");
    return seen;
}

std::string TempScript(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark-" + std::string(name) + "-" + std::to_string(getpid()) + ".scn"))
        .string();
}

}  // namespace

TEST(ReplayEquivalence, ARecordedGamePlaysTheSameHeadlessAndInTheWindow) {
    const LPARAM at = MAKELPARAM(30, 270);
    const std::vector<Event> events = {
        {57, WM_LBUTTONDOWN, MK_LBUTTON, at},
        {60, WM_LBUTTONUP, 0, at},  // during the 40 ms pause, with the timers running through it
        {75, WM_KEYDOWN, VK_LEFT, 0},
        {130, WM_KEYDOWN, VK_RIGHT, 0},
        {130, WM_KEYDOWN, VK_RIGHT, 0},  // the system's repeat, in the same millisecond
        {201, WM_KEYUP, VK_RIGHT, 0},
        {240, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
        {241, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
        {300, WM_KEYDOWN, VK_RETURN, 0},
        {300, WM_KEYUP, VK_RETURN, 0},
    };
    const std::string path = TempScript("live");
    const std::vector<Seen> played = PlayLive(events, 400, path);
    ASSERT_EQ(InputsSeen(played), static_cast<int>(events.size()))
        << "every input reached the game";
    // The input made during the first press's pause comes right after it, before the ticks
    // that fell due meanwhile.
    auto press = std::find_if(played.begin(), played.end(),
                              [](const Seen& s) { return s.message == WM_LBUTTONDOWN; });
    ASSERT_GE(played.end() - press, 3);
    EXPECT_EQ(press[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(press[2].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(press[1].time, press->time + 40) << "handled when the pause ends";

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

TEST(ReplayEquivalence, ARecordingKeepsTheTimeSpentIdleOnAMenu) {
    // The title screen runs no timer: the game waits in the system for the first tap.
    game = GameState{};
    const LPARAM corner = MAKELPARAM(5, 5);
    const std::string path = TempScript("menu");
    PlayLive({{3000, WM_LBUTTONDOWN, MK_LBUTTON, corner}, {3010, WM_LBUTTONUP, 0, corner}}, 3500,
             path, [] { return WinMain(HINSTANCE(1), nullptr, nullptr, 0); });
    const std::string recording = ReadAll(path);
    EXPECT_EQ(recording.substr(recording.find("seed")),
              "seed 7\nat 3000\npress 5 5\nat 3010\nrelease\nat 3500\n");
    game = GameState{};
    ResetPlatform();
    std::filesystem::remove(path);
}

TEST(ReplayEquivalence, HandWrittenScriptsPlayTheSameHeadlessAndInTheWindow) {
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

TEST(ReplayEquivalence, OnlyInputCanBeReplayed) {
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
        EXPECT_FALSE(OnlyInput(script, &error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}
