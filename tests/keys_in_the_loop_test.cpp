// The player's keys as the window hands them to its loop, with the menus' keys on and the game
// itself on the faked system: a key pressed in one of the game's pauses is the game's, its
// release too; the focus shows only while a menu waits, and at once on the continue prompt;
// Escape in play asks first and quits when asked again; a close ends the game at once whatever
// it is doing, paused or not, and its recording plays headless to the same end.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "support/headless_replay.h"
#include "support/paced_system.h"

namespace {

using enum LoopEvent::Kind;

constexpr std::uint64_t kSeed = 4;
constexpr LPARAM kStart = MAKELPARAM(33, 246);  // the title's Start

LoopEvent KeyAt(std::uint64_t at, bool down, WPARAM key) {
    return {at, Key, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), key, 0};
}

// A key pressed at `at` and let go `holdMs` later, repeating every 50 ms meanwhile.
void Hold(std::vector<LoopEvent>* events, std::uint64_t at, WPARAM key, std::uint64_t holdMs) {
    for (std::uint64_t t = at; t < at + holdMs; t += 50) {
        events->push_back(KeyAt(t, true, key));
    }
    events->push_back(KeyAt(at + holdMs, false, key));
}

struct Played {
    std::string recording;
    std::string dump;  // as the game ended
    std::uint64_t gameMs = 0;
    std::uint64_t realMs = 0;
    std::uint64_t closedAtRealMs = 0;
    std::vector<LoopBackend::Pause> sleeps;
};

struct Options {
    std::uint64_t seed = kSeed;
    bool practice = false;
    std::function<void()> atTheTitle;  // at each wait on the title
    std::function<void(LoopBackend&)> eachWait;
};

Played Play(std::vector<LoopEvent> events, const Options& options = {}) {
    ResetPlatform();
    game = GameState{};
    SeedRandom(options.seed);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("fuselark-keys-" + std::to_string(getpid()) + ".scn"))
                                 .string();
    std::ostringstream errors;
    InputRecorder recorder(errors);
    EXPECT_TRUE(recorder.Start(path, options.seed));
    PlainCodec codec;
    FakeSystem system(std::move(events));
    LoopBackend backend(system, &recorder, nullptr);
    backend.Loop().EnableMenuKeys();
    if (options.practice) {
        backend.Loop().EnablePractice(codec);
    }
    Played run;
    system.atClose = [&] { run.closedAtRealMs = system.clock.now; };
    system.eachWait = [&] {
        if (options.atTheTitle && !backend.sleeping && game.screenState == kScreenTitle) {
            options.atTheTitle();
        }
        if (options.eachWait) {
            options.eachWait(backend);
        }
    };
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    recorder.Finish(LogicalNow());
    EXPECT_EQ(errors.str(), "");
    run.dump = StateDumpJson(GameFields());
    run.gameMs = LogicalNow();
    run.realMs = system.clock.now;
    run.sleeps = backend.sleeps;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    run.recording = text.str();
    std::filesystem::remove(path);
    ResetPlatform();
    return run;
}

// The recording played headless, with `board` loaded at the first wait as the game had it.
std::string ReplayHeadless(const std::string& recording,
                           const std::vector<std::string>& board = {}) {
    std::string text;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        text += line + "\n";
        if (line.rfind("seed ", 0) == 0 && !board.empty()) {
            text += BoardLines(board);
        }
    }
    return HeadlessDump(text, "keys.scn");
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string at;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("at ", 0) == 0) {
            at = line;
        } else if (line.find(part) != std::string::npos) {
            found.push_back(at + " " + line);
        }
    }
    return found;
}

TEST(KeysInTheLoop, AKeyHeldAcrossTheStartPauseIsTheGamesUpToItsRelease) {
    std::vector<LoopEvent> events = {{100, Input, WM_LBUTTONDOWN, MK_LBUTTON, kStart},
                                     {101, Input, WM_LBUTTONUP, 0, kStart}};
    Hold(&events, 1500, VK_RIGHT, 1500);  // the pause ends at 2101, play has begun at 3000
    events.push_back({5000, Close});
    std::vector<std::int32_t> xAfterRelease;
    bool walking = true;
    Options options;
    options.eachWait = [&](LoopBackend&) {
        if (LogicalNow() > 3100) {
            xAfterRelease.push_back(game.playerX);
            walking = TimerRunning(game.hwndMain, TIMER_MOVE_RIGHT);
        }
    };
    const Played run = Play(events, options);
    const std::vector<std::string> keys = LinesWith(run.recording, "key");
    ASSERT_GE(keys.size(), 2u) << run.recording;
    EXPECT_EQ(keys.front(), "at 1500 keydown RIGHT") << "made in the pause, with its stamp";
    EXPECT_EQ(keys.back(), "at 3000 keyup RIGHT");
    ASSERT_FALSE(xAfterRelease.empty());
    EXPECT_GT(xAfterRelease.front(), 0) << "it walked";
    EXPECT_EQ(xAfterRelease.front(), xAfterRelease.back()) << "and stopped";
    EXPECT_FALSE(walking);
    EXPECT_EQ(ReplayHeadless(run.recording), run.dump);
}

// The first three enemies gone, the door under the brick below the start (as in the golden
// game of a completed level).
const std::vector<std::string> kDoorBelow = {
    ".D.........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
    ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
    "...........", ".#.#.#.#.#.", "...........",
};

TEST(KeysInTheLoop, TheFocusShowsWhileAMenuWaitsAndAtOnceOnTheContinuePrompt) {
    // Enter on Start; in play a bomb, away down, back up and right onto the door it uncovers.
    std::vector<LoopEvent> events;
    Hold(&events, 100, VK_DOWN, 30);
    Hold(&events, 300, VK_RETURN, 30);
    Hold(&events, 2500, VK_RETURN, 30);
    Hold(&events, 2600, VK_DOWN, 420);
    Hold(&events, 4300, VK_UP, 420);
    Hold(&events, 4800, VK_RIGHT, 220);
    events.push_back({9000, Close});
    struct Seen {
        std::uint64_t at;
        bool sleeping;
        int screen;
        std::string focus;
    };
    std::vector<Seen> seen;
    Options options;
    bool loaded = false;
    options.atTheTitle = [&] {
        if (!loaded) {
            LoadBoardFixture(kDoorBelow);
            loaded = true;
        }
    };
    options.eachWait = [&](LoopBackend& backend) {
        const std::optional<MenuButton> focus = backend.Loop().Overlay().focus;
        seen.push_back(
            {LogicalNow(), backend.sleeping, game.screenState, focus ? focus->name : "(none)"});
    };
    const Played run = Play(events, options);

    auto first = [&](auto which) { return std::find_if(seen.begin(), seen.end(), which); };
    EXPECT_NE(first([](const Seen& s) { return s.focus == "Start"; }), seen.end());
    for (const Seen& s : seen) {
        if (s.sleeping || s.screen == kScreenPlaying) {
            ASSERT_EQ(s.focus, "(none)") << "at " << s.at << " ms on screen " << s.screen;
        }
    }
    const auto prompt =
        first([](const Seen& s) { return !s.sleeping && s.screen == kScreenContinue; });
    ASSERT_NE(prompt, seen.end()) << "the level was not completed";
    EXPECT_EQ(prompt->focus, "YES") << "with no key since the last one of play";
    EXPECT_EQ(ReplayHeadless(run.recording, kDoorBelow), run.dump);
}

TEST(KeysInTheLoop, EscapeInPlayAsksFirstAndQuitsWhenAskedAgainSoon) {
    const std::vector<LoopEvent> start = {{100, Input, WM_LBUTTONDOWN, MK_LBUTTON, kStart},
                                          {101, Input, WM_LBUTTONUP, 0, kStart}};
    struct Case {
        const char* what;
        std::vector<std::uint64_t> presses;
        bool quits;
        bool controller;
    };
    const Case cases[] = {
        {"once", {3000}, false, false},
        {"twice, too far apart", {3000, 5000}, false, false},
        {"twice in two seconds", {3000, 4900}, true, false},
        {"a controller's back button twice", {3000, 3500}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LoopEvent> events = start;
        for (const std::uint64_t at : c.presses) {
            const WPARAM key = c.controller ? 0 : VK_ESCAPE;
            events.push_back(KeyAt(at, true, key));
            events.push_back(KeyAt(at + 60, true, key));  // a repeat
            events.push_back(KeyAt(at + 120, false, key));
        }
        events.push_back({7000, Close});
        std::string hintAt3100;
        Options options;
        options.eachWait = [&](LoopBackend& backend) {
            if (hintAt3100.empty() && LogicalNow() >= 3100) {
                hintAt3100 = backend.Loop().Overlay().hint;
            }
        };
        const Played run = Play(events, options);
        EXPECT_EQ(hintAt3100, c.controller ? kQuitHintOfController : kQuitHintOfKeyboard);
        EXPECT_EQ(LinesWith(run.recording, "key"), std::vector<std::string>{})
            << "Escape is the host's in play";
        const std::vector<std::string> presses = LinesWith(run.recording, "press");
        if (c.quits) {
            const std::string quitAt = "at " + std::to_string(c.presses.back());
            EXPECT_EQ(presses,
                      (std::vector<std::string>{"at 100 press 33 246", quitAt + " press 138 277"}));
            EXPECT_NE(run.dump.find("\"screenState\": 1"), std::string::npos) << "the title";
        } else {
            EXPECT_EQ(presses.size(), 1u);
            EXPECT_NE(run.dump.find("\"screenState\": 0"), std::string::npos) << "still playing";
        }
        EXPECT_EQ(ReplayHeadless(run.recording), run.dump);
    }
}

// Where the game stands in its pauses: the Start pause, TRY AGAIN, GAME OVER; and just after
// a rewind, whose catch-up takes the close in after it.
TEST(Closing, ACloseEndsTheGameAtOncePausedOrNotAndItsRecordingPlaysToTheSameEnd) {
    constexpr std::uint64_t kSoakSeed = 6;
    Script script;
    std::string error;
    ASSERT_TRUE(
        LoadScript(FUSELARK_SOURCE_DIR "/tests/golden/random_6.scn", GameWorld(), &script, &error))
        << error;
    const std::vector<LoopEvent> game = EventsOfScript(script);
    std::vector<LoopEvent> straight = game;
    straight.push_back({150'000, Close});
    Options options;
    options.seed = kSoakSeed;
    options.practice = true;
    const Played played = Play(straight, options);
    auto pauseOf = [&](std::uint64_t length, const char* what) {
        for (std::size_t i = 0; i < played.sleeps.size(); ++i) {
            const LoopBackend::Pause& p = played.sleeps[i];
            const bool afterGameOver = i > 0 && played.sleeps[i - 1].end == p.start;
            if (p.end - p.start == length && !afterGameOver && p.start > 1000) {
                return p.start;
            }
        }
        ADD_FAILURE() << "no " << what;
        return std::uint64_t{0};
    };
    struct Case {
        const char* what;
        std::uint64_t at;  // the close
        bool paused;       // by the player, just before
        bool rewound;      // just before
    };
    const std::uint64_t start = pauseOf(2000, "Start pause") + 700;
    const std::uint64_t tryAgain = pauseOf(1000, "TRY AGAIN") + 400;
    const std::uint64_t gameOver = pauseOf(500, "GAME OVER") + 200;
    const Case cases[] = {
        {"in the Start pause", start, false, false},
        {"in the Start pause, paused", start, true, false},
        {"in TRY AGAIN, paused", tryAgain, true, false},
        {"in GAME OVER", gameOver, false, false},
        {"in GAME OVER, paused", gameOver, true, false},
        {"just after a rewind", 100'000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LoopEvent> events = game;
        std::erase_if(events, [&c](const LoopEvent& e) { return e.at >= c.at - 100; });
        if (c.paused) {
            events.push_back({c.at - 100, Pause});
        }
        if (c.rewound) {
            events.push_back({c.at, Rewind});
        }
        events.push_back({c.at, Close});
        const Played closed = Play(events, options);
        EXPECT_EQ(closed.realMs, closed.closedAtRealMs) << "it waited after the close";
        const std::string end = "at " + std::to_string(closed.gameMs) + "\n";
        EXPECT_TRUE(closed.recording.ends_with(end)) << closed.recording.substr(
            closed.recording.size() - std::min<std::size_t>(closed.recording.size(), 60));
        EXPECT_EQ(ReplayHeadless(closed.recording), closed.dump);
    }
}

}  // namespace
