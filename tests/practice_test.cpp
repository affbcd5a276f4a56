// The practice tools of the paced loop, with the game itself on the faked system: a rewind and
// the same input again end where a run without it ends; a paused game holds still and steps
// through a walk exactly as it plays it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_state.h"
#include "platform/headless/runner.h"
#include "platform/random.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "support/paced_system.h"
#include "support/practice_play.h"

namespace {

using enum LoopEvent::Kind;

TEST(Practice, ARewindAndTheSameInputAgainEndWhereARunWithoutItEnds) {
    constexpr std::uint64_t kEnd = 150'000;
    const std::vector<LoopEvent> game = RecordedGame("random_6.scn", kEnd);
    const Ended straight = Play(game, EventTimes::EventsByGameTime);

    struct Asked {
        std::uint64_t at;
        WPARAM presses;
    };
    // In the order they come: once; to the middle of a game over's pauses; a held key (three
    // presses at once), pressed in a pause, that goes back over the one before; on the title,
    // in play, in the middle of the lives lost.
    const Asked asked[] = {{21'003, 1}, {35'500, 1}, {50'100, 1},
                           {60'017, 3}, {97'777, 1}, {130'001, 2}};
    std::vector<LoopEvent> rewound = game;
    for (const Asked& a : asked) {
        rewound.push_back({a.at, Rewind, 0, a.presses});
    }
    const std::string recording = TempPath("rewound");
    const Ended played = Play(rewound, EventTimes::EventsByGameTime, recording);
    EXPECT_EQ(played.gameMs, straight.gameMs);
    ASSERT_FALSE(straight.last.machine.empty());
    ASSERT_EQ(played.last.clock, straight.last.clock);
    EXPECT_EQ(played.last.dump, straight.last.dump);
    EXPECT_TRUE(played.last.screen == straight.last.screen);
    EXPECT_TRUE(played.last.machine == straight.last.machine)
        << "the whole machine, queue and handles included";

    // The recording holds the game the player ended with, not the stretches gone back over.
    const Moment replayed = ReplayHeadlessUntil(recording, played.last.clock);
    EXPECT_EQ(replayed.clock, played.last.clock);
    EXPECT_EQ(replayed.dump, played.last.dump);
    EXPECT_TRUE(replayed.screen == played.last.screen);
    std::filesystem::remove(recording);
    // Each went back its seconds, to the very millisecond, or, when that fell in one of the
    // game's pauses (or on a tick that starts one), to the end of it.
    ASSERT_EQ(played.rewinds.size(), std::size(asked));
    int inAPause = 0;
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        const FakeSystem::Rewind& r = played.rewinds[i];
        SCOPED_TRACE(r.from);
        const std::uint64_t target = r.from - kRewindMs * asked[i].presses;
        const auto pause = std::find_if(
            straight.sleeps.begin(), straight.sleeps.end(),
            [target](const LoopBackend::Pause& p) { return p.start <= target && target < p.end; });
        if (pause == straight.sleeps.end()) {
            EXPECT_EQ(r.to, target);
            continue;
        }
        ++inAPause;
        EXPECT_TRUE(std::any_of(pause, straight.sleeps.end(),
                                [&r](const LoopBackend::Pause& p) { return p.end == r.to; }));
    }
    EXPECT_EQ(inAPause, 1);
}

}  // namespace

namespace {

struct Sample {
    std::uint64_t clock;
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const Sample&, const Sample&) = default;
};

// Plays events at real times (handlers cost none), noting where the player stands each time
// the loop waits in the system, and whether the game showed as paused then.
struct Walk {
    std::vector<Sample> samples;
    std::vector<Sample> pausedSamples;
    std::vector<std::uint64_t> pausedRealMs;
    std::vector<std::vector<int>> pausedEnemies;
};

Walk PlayWalk(std::vector<LoopEvent> events) {
    ResetPlatform();
    game = GameState{};
    SeedRandom(kPracticeSeed);
    PlainCodec codec;
    FakeSystem system(std::move(events));
    LoopBackend backend(system, nullptr, nullptr);
    backend.Loop().EnablePractice(codec);
    Walk walk;
    system.eachWait = [&] {
        const Sample now{LogicalNow(), game.playerX, game.playerY};
        if (backend.Loop().ShowsPaused()) {
            walk.pausedSamples.push_back(now);
            walk.pausedRealMs.push_back(system.clock.now);
            std::vector<int> enemies(std::begin(game.enemyX), std::end(game.enemyX));
            enemies.insert(enemies.end(), std::begin(game.enemyY), std::end(game.enemyY));
            walk.pausedEnemies.push_back(enemies);
        } else {
            walk.samples.push_back(now);
        }
    };
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    return walk;
}

const Sample* SampleAt(const std::vector<Sample>& samples, std::uint64_t clock) {
    auto found = std::find_if(samples.begin(), samples.end(),
                              [clock](const Sample& s) { return s.clock == clock; });
    return found != samples.end() ? &*found : nullptr;
}

}  // namespace

TEST(Practice, AHeldKeySteppedThroughAWalkGoesWhereItWalks) {
    const LPARAM start = MAKELPARAM(30, 245);
    const std::vector<LoopEvent> begin = {
        {100, Input, WM_LBUTTONDOWN, MK_LBUTTON, start},
        {101, Input, WM_LBUTTONUP, 0, start},
    };
    std::vector<LoopEvent> played = begin;
    played.push_back({4000, Input, WM_KEYDOWN, VK_DOWN, 0});
    played.push_back({4600, Input, WM_KEYUP, VK_DOWN, 0});
    played.push_back({6000, Close});
    const Walk walked = PlayWalk(played);

    std::vector<LoopEvent> stepped = begin;
    stepped.push_back({4000, Pause});
    stepped.push_back({4300, Input, WM_KEYDOWN, VK_DOWN, 0});  // enters at the frozen 4000
    constexpr int kSteps = 60;
    for (int i = 0; i < kSteps; ++i) {
        stepped.push_back({5000 + 10 * static_cast<std::uint64_t>(i), Step});
    }
    stepped.push_back({6000, Pause});
    stepped.push_back({20000, Close});
    const Walk steps = PlayWalk(stepped);

    ASSERT_GE(steps.pausedSamples.size(), static_cast<std::size_t>(kSteps));
    // While paused and before the first step the clock and the enemies stand still, the key
    // made meanwhile taken in at the frozen instant.
    ASSERT_GE(steps.pausedRealMs.size(), 2u);
    ASSERT_EQ(steps.pausedRealMs[1], 4300u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(steps.pausedSamples[i].clock, 4000u);
        EXPECT_EQ(steps.pausedEnemies[i], steps.pausedEnemies[0]);
    }
    EXPECT_TRUE(steps.pausedEnemies[2] != steps.pausedEnemies[0]) << "a step moves them";
    const std::vector<Sample> stepsTaken(steps.pausedSamples.end() - kSteps,
                                         steps.pausedSamples.end());
    const std::vector<Sample>& stepsAll = steps.pausedSamples;
    ASSERT_GT(stepsTaken.back().clock, stepsTaken.front().clock);
    for (std::size_t i = 1; i < stepsAll.size(); ++i) {
        EXPECT_GE(stepsAll[i].clock, stepsAll[i - 1].clock);
    }
    int moved = 0;
    for (const Sample& s : stepsTaken) {
        const Sample* asPlayed = SampleAt(walked.samples, s.clock);
        ASSERT_NE(asPlayed, nullptr) << "no wait at " << s.clock << " ms when played";
        EXPECT_EQ(s, *asPlayed);
        moved += s.y != stepsTaken.front().y;
    }
    EXPECT_GT(moved, 0) << "the steps went somewhere";
}

// A replay in the window can be paused, stepped and gone back in too: it then plays on from
// where it stood at that moment, and ends where its recording ends.
TEST(Practice, AReplayPausedSteppedAndGoneBackInEndsAsItsRecording) {
    constexpr std::uint64_t kEnd = 60'000;
    std::vector<ScriptInput> inputs;
    for (const LoopEvent& e : RecordedGame("random_9.scn", kEnd)) {
        if (e.kind == Input) {
            inputs.push_back({e.at, e.message, e.wParam, e.lParam});
        }
    }
    Script script = ScriptOfInputs("replay.scn", inputs);
    script.seed = kPracticeSeed;
    ScriptCommand end;
    end.op = ScriptOp::At;
    end.number = kEnd;
    script.commands.push_back(end);

    game = GameState{};
    const PlayResult headless = PlayScript(script, GameWorld(), PlayOutputs{}, [] {
        return WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    });
    ASSERT_EQ(headless.status, 0) << headless.message;
    const std::string recorded = StateDumpJson(GameFields());

    ResetPlatform();
    game = GameState{};
    SeedRandom(kPracticeSeed);
    ScriptFeeder feeder(script);
    PlainCodec codec;
    FakeSystem system({{10'000, Pause},
                       {10'500, Step},
                       {10'600, Step},
                       {10'700, Step},
                       {11'000, Pause},
                       {30'000, Rewind, 0, 2},
                       {45'000, Rewind}});
    LoopBackend backend(system, nullptr, &feeder);
    backend.Loop().EnablePractice(codec);
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    ASSERT_EQ(system.rewinds.size(), 2u);
    EXPECT_EQ(system.rewinds[0].from - system.rewinds[0].to, 2 * kRewindMs);
    EXPECT_GT(system.clock.now, kEnd + 2 * kRewindMs) << "played longer by what it went back";
    EXPECT_EQ(LogicalNow(), headless.gameMs);
    EXPECT_EQ(StateDumpJson(GameFields()), recorded);
    ResetPlatform();
}

// Ten minutes back at one go, through every life lost, game over and level of them.
TEST(Practice, ARewindGoesTenMinutesBack) {
    constexpr std::uint64_t kTenMinutes = 10 * 60 * 1000;
    constexpr std::uint64_t kAsked = kTenMinutes + 60'000;
    std::vector<LoopEvent> events = RecordedGame("random_6.scn", kAsked + 30'000);
    events.push_back({kAsked, Rewind, 0, kTenMinutes / kRewindMs});
    const Ended played = Play(events, EventTimes::EventsByGameTime);
    ASSERT_EQ(played.rewinds.size(), 1u);
    EXPECT_EQ(played.rewinds[0].from - played.rewinds[0].to, kTenMinutes);
}
