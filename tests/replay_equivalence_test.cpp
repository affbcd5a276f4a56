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
#include "support/paced_system.h"

namespace {

struct Seen {
    DWORD time;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen;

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
        FakeSystem system({});
        LoopBackend window(system, nullptr, &feeder);
        Program();
    }
    return seen;
}

// Plays events live in the window, recording to path; what the program saw.
std::vector<Seen> PlayLive(std::vector<LoopEvent> events, std::uint64_t closeMs,
                           const std::string& path, int (*program)() = Program,
                           EventTimes times = EventTimes::Real, bool slowHandlers = true) {
    std::ostringstream errors;
    InputRecorder recorder(errors);
    EXPECT_TRUE(recorder.Start(path, 7));
    ResetPlatform();
    seen.clear();
    {
        events.push_back({closeMs, LoopEvent::Kind::Close});
        FakeSystem system(events, times);
        liveClock = slowHandlers ? &system.clock : nullptr;
        LoopBackend live(system, &recorder, nullptr);
        program();
        recorder.Finish(LogicalNow());
        liveClock = nullptr;
    }
    EXPECT_EQ(errors.str(), "");
    return seen;
}

// A recording played by the headless runner: what the program saw; the script it read is
// left in *script.
std::vector<Seen> PlayRecordingHeadless(const std::string& path, Script* script) {
    std::string error;
    EXPECT_TRUE(ParseScript(path, ReadAll(path), ScriptWorld{&kNoFields}, script, &error)) << error;
    seen.clear();
    const PlayResult result = PlayScript(*script, ScriptWorld{&kNoFields}, PlayOutputs{}, Program);
    EXPECT_EQ(result.status, 0) << result.message;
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
    using enum LoopEvent::Kind;
    const std::vector<LoopEvent> events = {
        {57, Input, WM_LBUTTONDOWN, MK_LBUTTON, at},
        {60, Input, WM_LBUTTONUP, 0, at},  // during the 40 ms pause, the timers running on
        {75, Input, WM_KEYDOWN, VK_LEFT, 0},
        {130, Input, WM_KEYDOWN, VK_RIGHT, 0},
        {130, Input, WM_KEYDOWN, VK_RIGHT, 0},  // the system's repeat, in the same millisecond
        {201, Input, WM_KEYUP, VK_RIGHT, 0},
        {240, Input, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
        {241, Input, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)},
        {300, Input, WM_KEYDOWN, VK_RETURN, 0},
        {300, Input, WM_KEYUP, VK_RETURN, 0},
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
    // What a replay needs: each input at the time it was made, not when the game took it in.
    EXPECT_NE(ReadAll(path).find("at 60\nrelease\nat 75\nkeydown LEFT\n"), std::string::npos)
        << ReadAll(path);

    Script script;
    EXPECT_EQ(PlayRecordingHeadless(path, &script), played) << "headless replay differs\n"
                                                            << ReadAll(path);
    EXPECT_EQ(PlayInTheWindow(script), played) << "window replay differs\n" << ReadAll(path);
    ResetPlatform();
    std::filesystem::remove(path);
}

TEST(ReplayEquivalence, InputMadeAsAPauseEndsComesAfterTheLateTicks) {
    // Made at the very millisecond the press's 40 ms pause ends: after the pause, so after
    // the ticks that fell due in it, live and replayed.
    using enum LoopEvent::Kind;
    const LPARAM at = MAKELPARAM(30, 270);
    const std::string path = TempScript("end");
    const std::vector<Seen> played =
        PlayLive({{20, Input, WM_LBUTTONDOWN, MK_LBUTTON, at}, {60, Input, WM_KEYUP, VK_LEFT, 0}},
                 100, path, Program, EventTimes::EventsByGameTime, false);
    auto keyUp = std::find_if(played.begin(), played.end(),
                              [](const Seen& s) { return s.message == WM_KEYUP; });
    ASSERT_NE(keyUp, played.end());
    EXPECT_EQ(keyUp->time, 60u);
    EXPECT_NE(std::find_if(played.begin(), keyUp,
                           [](const Seen& s) { return s.message == WM_TIMER && s.time == 60; }),
              keyUp)
        << "a late tick of the pause comes first";

    Script script;
    EXPECT_EQ(PlayRecordingHeadless(path, &script), played) << ReadAll(path);
    ResetPlatform();
    std::filesystem::remove(path);
}

TEST(ReplayEquivalence, ARecordingKeepsTheTimeSpentIdleOnAMenu) {
    // The title screen runs no timer: the game waits in the system for the first tap.
    game = GameState{};
    const LPARAM corner = MAKELPARAM(5, 5);
    const std::string path = TempScript("menu");
    PlayLive({{3000, LoopEvent::Kind::Input, WM_LBUTTONDOWN, MK_LBUTTON, corner},
              {3010, LoopEvent::Kind::Input, WM_LBUTTONUP, 0, corner}},
             3500, path, [] { return WinMain(HINSTANCE(1), nullptr, nullptr, 0); });
    const std::string recording = ReadAll(path);
    EXPECT_EQ(recording.substr(recording.find("seed")),
              "seed 7\nat 3000\npress 5 5\nat 3010\nrelease\nat 3500\n");
    game = GameState{};
    ResetPlatform();
    std::filesystem::remove(path);
}

TEST(ReplayEquivalence, InputEntersAtTheTimeItWasMadeNeverBeforeTheClock) {
    // Events that come late say how long before they were made (the page's touches come a
    // frame after the finger): each enters then, but never before the input before it, nor
    // before the clock.
    using enum LoopEvent::Kind;
    const LPARAM corner = MAKELPARAM(5, 5);
    const std::string path = TempScript("made");
    game = GameState{};
    PlayLive({{3000, Input, WM_LBUTTONDOWN, MK_LBUTTON, corner, 40},
              {3010, Input, WM_LBUTTONUP, 0, corner, 100}},
             3500, path, [] { return WinMain(HINSTANCE(1), nullptr, nullptr, 0); });
    std::string recording = ReadAll(path);
    EXPECT_EQ(recording.substr(recording.find("seed")),
              "seed 7\nat 2960\npress 5 5\nat 2960\nrelease\nat 3500\n");
    game = GameState{};

    // The test program's 3 ms timer has ticked at 99: the key enters then, not at 95.
    const std::vector<Seen> played = PlayLive({{100, Input, WM_KEYDOWN, VK_LEFT, 0, 5}}, 200, path,
                                              Program, EventTimes::Real, false);
    recording = ReadAll(path);
    EXPECT_NE(recording.find("at 99\nkeydown LEFT\n"), std::string::npos) << recording;
    Script script;
    EXPECT_EQ(PlayRecordingHeadless(path, &script), played) << recording;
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
