// A replay in the window sought through the paced loop on the faked system: forward and back to
// any moment, by a seek or a press on the readout's timeline, it shows what the headless runner
// shows at that moment; the timeline stands for the whole recording.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/random.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "support/paced_system.h"
#include "support/practice_play.h"

namespace {

using enum LoopEvent::Kind;

constexpr std::uint64_t kLength = 12 * 60 * 1000;

// Twelve minutes of a player's input: two recorded games' one after the other, recorded as a
// replay is.
std::string LongRecording() {
    std::vector<LoopEvent> inputs = RecordedGame("random_6.scn", kLength / 2);
    std::vector<LoopEvent> second = RecordedGame("random_9.scn", kLength / 2);
    inputs.pop_back();  // their closes
    second.pop_back();
    for (LoopEvent& e : second) {
        e.at += kLength / 2;
        inputs.push_back(e);
    }
    const std::string path = TempPath("long-replay");
    std::ostringstream errors;
    InputRecorder recorder(errors);
    EXPECT_TRUE(recorder.Start(path, kPracticeSeed));
    for (const LoopEvent& e : inputs) {
        recorder.Record(e.at, e.message, e.wParam, e.lParam);
    }
    recorder.Finish(kLength);
    EXPECT_EQ(errors.str(), "");
    return path;
}

struct Landing {
    Moment there;
    std::vector<std::uint64_t> timeline;  // the readout's start and end there
};

}  // namespace

TEST(ReplaySeek, SoughtForwardAndBackItShowsWhatTheHeadlessRunnerShows) {
    const std::string path = LongRecording();
    Script script;
    std::string error;
    ASSERT_TRUE(LoadScript(path, GameWorld(), &script, &error)) << error;

    ResetPlatform();
    game = GameState{};
    SeedRandom(kPracticeSeed);
    ScriptFeeder feeder(script);
    PlainCodec codec;
    // Paused, so that each seek's picture stays to be looked at; then on the timeline, at the
    // column of 5:00.
    FakeSystem system({{500, Pause},
                       {1000, Seek, 0, 8 * 60 * 1000},
                       {2000, Seek, 0, 2 * 60 * 1000},
                       {3500, Pause},
                       {4000, Close}});
    LoopBackend backend(system, nullptr, &feeder);
    backend.Loop().EnablePractice(codec);
    std::vector<Landing> landings;
    bool pressed = false;
    int pressColumn = 0;
    system.eachWait = [&] {
        PacedLoop& loop = backend.Loop();
        const std::optional<PracticeReadout> readout = loop.Readout();
        if (system.rewinds.size() > landings.size()) {
            ASSERT_TRUE(readout) << "after a seek, the readout shows";
            Landing& landing = landings.emplace_back();
            landing.there.clock = LogicalNow();
            landing.there.dump = StateDumpJson(GameFields());
            landing.there.screen = Screen();
            landing.timeline = {readout->start, readout->end};
        } else if (!pressed && system.clock.now >= 3000) {
            ASSERT_TRUE(readout) << "paused, the readout shows";
            pressed = true;
            pressColumn = TimelineColumnOf(*readout, 5 * 60 * 1000);
            EXPECT_TRUE(loop.PressInReplay(pressColumn, kReadoutBox.top + 8));
        }
    };
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    ResetPlatform();

    ASSERT_EQ(landings.size(), 3u);
    PracticeReadout whole;
    whole.end = kLength;
    const std::uint64_t pressedAt = *TimelineTimeAt(whole, pressColumn, kReadoutBox.top + 8);
    const std::uint64_t wanted[] = {8 * 60 * 1000, 2 * 60 * 1000, pressedAt};
    EXPECT_NEAR(static_cast<double>(pressedAt), 5 * 60 * 1000, kLength / 120.0);
    for (std::size_t i = 0; i < landings.size(); ++i) {
        SCOPED_TRACE(wanted[i]);
        const Moment headless = ReplayHeadlessUntil(path, wanted[i]);
        EXPECT_EQ(landings[i].there.clock, wanted[i]);
        EXPECT_EQ(landings[i].there.dump, headless.dump);
        EXPECT_TRUE(landings[i].there.screen == headless.screen) << "the picture shown";
        EXPECT_EQ(landings[i].timeline, (std::vector<std::uint64_t>{0, kLength}))
            << "the timeline is the whole recording's";
    }
    std::filesystem::remove(path);
}
