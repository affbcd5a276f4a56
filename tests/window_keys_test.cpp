// The window's own keys in its loop, with the game itself on the faked system: F12 takes the
// picture the moment it is pressed, in the middle of one of the game's pauses too.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/random.h"
#include "platform/window.h"
#include "support/paced_system.h"

namespace {

using enum LoopEvent::Kind;

TEST(WindowKeys, AScreenshotInOneOfTheGamesPausesShowsWhatThePauseShows) {
    Script script;
    std::string error;
    ASSERT_TRUE(
        LoadScript(FUSELARK_SOURCE_DIR "/tests/golden/random_6.scn", GameWorld(), &script, &error))
        << error;
    std::vector<LoopEvent> events = EventsOfScript(script);
    constexpr std::uint64_t kEnd = 20'000;
    std::erase_if(events, [](const LoopEvent& e) { return e.at >= kEnd; });
    events.push_back({kEnd, Close});
    // The first life lost by contact: the TRY AGAIN banner stands from 16,377 to 17,377 ms.
    constexpr std::uint64_t kInTryAgain = 16'800;
    events.push_back({kInTryAgain, Screenshot});
    events.push_back({kEnd - 1000, Screenshot});  // in the round after it

    ResetPlatform();
    game = GameState{};
    SeedRandom(6);
    FakeSystem system(events, EventTimes::EventsByGameTime);
    LoopBackend backend(system, nullptr, nullptr);
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);

    const auto pause = std::find_if(
        backend.sleeps.begin(), backend.sleeps.end(),
        [](const LoopBackend::Pause& p) { return p.start < kInTryAgain && kInTryAgain < p.end; });
    ASSERT_NE(pause, backend.sleeps.end()) << "no pause of the game at " << kInTryAgain << " ms";
    ASSERT_EQ(system.screenshots.size(), 2u);
    EXPECT_EQ(system.screenshots[0].gameMs, pause->start) << "the game's clock stands in a pause";
    EXPECT_TRUE(system.screenshots[0].pixels == pause->screen) << "the picture of the pause";
    EXPECT_FALSE(system.screenshots[1].pixels == pause->screen) << "the round after it differs";
    ResetPlatform();
}

}  // namespace
