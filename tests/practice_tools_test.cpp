// The practice tools a practising player reaches for, with the game itself on the faked system:
// the readout over the picture, the jumps back to before a life lost, steps that land on the
// next instant exactly, slow motion, practice points, and the tools turned on during a game.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/random.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "support/paced_system.h"
#include "support/practice_play.h"

namespace {

using enum LoopEvent::Kind;

LoopEvent ToolAt(std::uint64_t at, PracticeTool tool, int slot = 0) {
    return {at, Tool, 0, static_cast<WPARAM>(tool), slot};
}

bool Inside(const RECT& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The recording, played headless to where the game ended, ends there too.
void ExpectReplaysTo(const std::string& recording, const Ended& played) {
    const Moment replayed = ReplayHeadlessUntil(recording, played.last.clock);
    EXPECT_EQ(replayed.clock, played.last.clock);
    EXPECT_EQ(replayed.dump, played.last.dump);
    EXPECT_TRUE(replayed.screen == played.last.screen) << "the picture shown at the end";
    std::filesystem::remove(recording);
}

}  // namespace

// Paused after two lives lost, the window shows the game time and the timeline with both
// losses on it; the game's own picture and its screenshots have none of it. Going on, the
// readout stays a moment and then goes.
TEST(PracticeTools, TheReadoutShowsOverThePictureOnlyAndGoesInPlay) {
    const std::vector<LoopEvent> recorded = RecordedGame("random_6.scn", 90'000);
    const std::vector<std::uint64_t> lost =
        LivesLostBy(Play(recorded, EventTimes::EventsByGameTime).sleeps);
    ASSERT_GE(lost.size(), 2u);
    std::vector<LoopEvent> events = recorded;
    events.push_back({lost[1] + 3000, Pause});

    bool looked = false;
    std::optional<std::uint64_t> resumedAt;
    std::vector<std::pair<std::uint64_t, bool>> shownAfter;  // real ms after going on, shown
    Play(events, EventTimes::EventsByGameTime, "", [&](FakeSystem& system, LoopBackend& backend) {
        system.eachWait = [&] {
            PacedLoop& loop = backend.Loop();
            if (resumedAt) {
                shownAfter.emplace_back(system.clock.now - *resumedAt, loop.Readout().has_value());
                return;
            }
            if (!loop.ShowsPaused() || looked) {
                return;
            }
            looked = true;
            const HostOverlay overlay = loop.Overlay();
            ASSERT_TRUE(overlay.readout);
            const PracticeReadout& readout = *overlay.readout;
            EXPECT_EQ(readout.now, LogicalNow());
            EXPECT_EQ(readout.end, LogicalNow());
            EXPECT_EQ(readout.start, loop.History()->OldestClock());
            EXPECT_EQ(readout.livesLost,
                      std::vector<std::uint64_t>(lost.begin(), lost.begin() + 2));

            const std::vector<std::uint32_t> before = Screen();
            const std::uint64_t changes = ScreenChanges();
            std::vector<std::uint32_t> frame(before.size());
            const std::uint32_t* shown = PictureToShow(frame.data(), overlay);
            int differ = 0;
            for (int y = 0; y < kClientHeight; ++y) {
                for (int x = 0; x < kClientWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * kClientWidth + x;
                    if (shown[i] != before[i]) {
                        ++differ;
                        EXPECT_TRUE(Inside(kReadoutBox, x, y) || Inside(kPausedSignBox, x, y))
                            << "drawn over at " << x << ", " << y;
                    }
                }
            }
            EXPECT_GT(differ, 0);
            for (std::uint64_t at : readout.livesLost) {
                const int column = TimelineColumnOf(readout, at);
                EXPECT_EQ(shown[(kReadoutBox.top + 6) * kClientWidth + column], kLifeLostMarkColour)
                    << "the mark of the life lost at " << at;
            }
            EXPECT_EQ(shown[(kReadoutBox.top + 6) * kClientWidth + kTimelineRight - 1],
                      kPresentMarkColour);
            EXPECT_EQ(ScreenChanges(), changes) << "nothing drawn into the game's window";
            EXPECT_TRUE(Screen() == before);

            loop.TogglePause();
            resumedAt = system.clock.now;
        };
    });
    ASSERT_TRUE(looked);
    ASSERT_FALSE(shownAfter.empty());
    bool goneOnce = false;
    for (const auto& [after, shown] : shownAfter) {
        EXPECT_EQ(shown, after < kReadoutLingerMs) << after << " ms after going on";
        goneOnce |= !shown;
    }
    EXPECT_TRUE(goneOnce);
}

// Back to two seconds before the last life lost, then to two seconds before the one before;
// Shift's rewind goes back one second; a rewind a second into play lands where play began, not
// on the title. The recording replays to the end.
TEST(PracticeTools, TheJumpsBackLandWhereTheySay) {
    const std::vector<LoopEvent> recorded = RecordedGame("random_6.scn", 150'000);
    const Ended straight = Play(recorded, EventTimes::EventsByGameTime);
    const std::vector<std::uint64_t> lost = LivesLostBy(straight.sleeps);
    const auto startPause =
        std::find_if(straight.sleeps.begin(), straight.sleeps.end(),
                     [](const LoopBackend::Pause& p) { return p.end - p.start == 2000; });
    ASSERT_NE(startPause, straight.sleeps.end());
    const std::uint64_t playBegan = startPause->end;
    // A loss whose two seconds before it, and the one before's, are play.
    const auto inAPause = [&](std::uint64_t t) {
        return std::any_of(straight.sleeps.begin(), straight.sleeps.end(),
                           [t](const LoopBackend::Pause& p) { return p.start <= t && t < p.end; });
    };
    std::size_t k = 1;
    while (k < lost.size() &&
           (inAPause(lost[k] - kBeforeLifeLostMs) || inAPause(lost[k - 1] - kBeforeLifeLostMs) ||
            lost[k - 1] + 4000 > lost[k] - kBeforeLifeLostMs)) {
        ++k;
    }
    ASSERT_LT(k, lost.size());
    std::uint64_t shortAt = lost[k] + 6000;
    while (inAPause(shortAt) || inAPause(shortAt - kShortRewindMs)) {
        shortAt += 500;
    }

    std::vector<LoopEvent> events = recorded;
    events.push_back({playBegan + 1000, Rewind});
    events.push_back(ToolAt(lost[k] + 1500, PracticeTool::BackToLifeLost));
    events.push_back(ToolAt(shortAt, PracticeTool::RewindShort));
    const std::string recording = TempPath("jumps");
    bool pressedAgain = false;
    const Ended played = Play(events, EventTimes::EventsByGameTime, recording,
                              [&](FakeSystem& system, LoopBackend& backend) {
                                  system.eachWait = [&] {
                                      // Again, a moment after landing.
                                      if (system.rewinds.size() == 2 && !pressedAgain &&
                                          LogicalNow() > system.rewinds[1].to + 100) {
                                          pressedAgain = true;
                                          backend.Loop().BackToLifeLost();
                                      }
                                  };
                              });
    ASSERT_EQ(played.rewinds.size(), 4u);
    EXPECT_EQ(played.rewinds[0].to, playBegan) << "from play, never back onto the title";
    EXPECT_EQ(played.rewinds[1].to, lost[k] - kBeforeLifeLostMs);
    EXPECT_EQ(played.rewinds[2].to, lost[k - 1] - kBeforeLifeLostMs) << "the one before";
    EXPECT_EQ(played.rewinds[3].from - played.rewinds[3].to, kShortRewindMs);
    ExpectReplaysTo(recording, played);
}

namespace {

// A game started and left to run with no further input: what it came to at each instant it
// stood still at (a wait or the start of a pause), the picture there last.
struct Instants {
    std::map<std::uint64_t, std::uint64_t> pictures;  // game time: a digest of the picture
    std::vector<std::uint64_t> landed;                // where the steps landed, in order
};

std::uint64_t Digest(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint32_t pixel : pixels) {
        hash = (hash ^ pixel) * 1099511628211ull;
    }
    return hash;
}

class InstantsBackend final : public LoopBackend {
 public:
    InstantsBackend(FakeSystem& system, Instants& instants)
        : LoopBackend(system, nullptr, nullptr), instants_(instants) {}
    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        instants_.pictures[LogicalNow()] = Digest(Screen());
        LoopBackend::WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override {
        instants_.pictures[LogicalNow()] = Digest(Screen());
        LoopBackend::SleepFor(ms);
    }

 private:
    Instants& instants_;
};

constexpr std::uint64_t kPausedAt = 6000;
constexpr int kSteps = 80;

// Started, paused at kPausedAt, and stepped kSteps times with this tool (none: played on).
Instants StepOn(std::optional<PracticeTool> tool) {
    ResetPlatform();
    game = GameState{};
    SeedRandom(kPracticeSeed);
    const LPARAM start = MAKELPARAM(30, 245);
    std::vector<LoopEvent> events = {{100, Input, WM_LBUTTONDOWN, MK_LBUTTON, start},
                                     {101, Input, WM_LBUTTONUP, 0, start}};
    if (tool) {
        events.push_back({kPausedAt, Pause});
        for (int i = 0; i < kSteps; ++i) {
            events.push_back(ToolAt(kPausedAt + 1000 + 10 * static_cast<std::uint64_t>(i), *tool));
        }
        events.push_back({kPausedAt + 2000, Pause});
    }
    events.push_back({kPausedAt + 3000, Close});
    Instants instants;
    PlainCodec codec;
    FakeSystem system(std::move(events));
    InstantsBackend backend(system, instants);
    backend.Loop().EnablePractice(codec);
    system.eachWait = [&] {
        if (backend.Loop().ShowsPaused()) {
            instants.landed.push_back(LogicalNow());
        }
    };
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    ResetPlatform();
    return instants;
}

}  // namespace

// Shift's step lands on the very next instant something falls due, never a millisecond past it;
// the plain step on the first of them at which the picture is not what it was.
TEST(PracticeTools, StepsLandOnTheNextInstantExactly) {
    const Instants played = StepOn(std::nullopt);
    for (const bool toTheNextChange : {false, true}) {
        SCOPED_TRACE(toTheNextChange ? "to the next change" : "to the next due instant");
        const Instants stepped =
            StepOn(toTheNextChange ? PracticeTool::Step : PracticeTool::StepToDue);
        // The loop may wait more than once at an instant.
        std::vector<std::uint64_t> landed = stepped.landed;
        landed.erase(std::unique(landed.begin(), landed.end()), landed.end());
        ASSERT_GE(landed.size(), static_cast<std::size_t>(kSteps / 2));
        EXPECT_LE(landed.front(), kPausedAt);
        EXPECT_EQ(played.pictures.count(landed.front()), 1u);
        int changed = 0;
        for (std::size_t i = 1; i < landed.size(); ++i) {
            auto next = played.pictures.upper_bound(landed[i - 1]);
            const std::uint64_t from = played.pictures.at(landed[i - 1]);
            while (toTheNextChange && next != played.pictures.end() && next->second == from) {
                ++next;
            }
            ASSERT_NE(next, played.pictures.end());
            ASSERT_EQ(landed[i], next->first) << "step " << i << " from " << landed[i - 1];
            ASSERT_EQ(stepped.pictures.at(landed[i]), next->second) << "the picture there";
            changed += next->second != from;
        }
        if (toTheNextChange) {
            EXPECT_EQ(changed, static_cast<int>(landed.size()) - 1);
        } else {
            EXPECT_LT(changed, static_cast<int>(landed.size()) - 1)
                << "some instants show nothing new";
        }
    }
}

// The same input at the same game times, at full speed and in slow motion, records the same
// file to the byte, and ends in the same game.
TEST(PracticeTools, SlowMotionRecordsWhatFullSpeedRecords) {
    const std::vector<LoopEvent> recorded = RecordedGame("random_6.scn", 60'000);
    const std::string fullPath = TempPath("full-speed");
    const Ended full = Play(recorded, EventTimes::EventsByGameTime, fullPath);
    std::vector<LoopEvent> events = recorded;
    for (const std::uint64_t at : {5'000, 14'000, 17'500, 31'003, 44'444}) {
        events.push_back(ToolAt(at, PracticeTool::SlowMotion));  // half, a quarter, full, half, ...
    }
    const std::string slowPath = TempPath("slow-motion");
    const Ended slow = Play(events, EventTimes::EventsByGameTime, slowPath);
    EXPECT_EQ(slow.gameMs, full.gameMs);
    EXPECT_GT(slow.realMs, full.realMs + 20'000) << "it took longer";
    EXPECT_EQ(slow.last.dump, full.last.dump);
    EXPECT_EQ(FileText(slowPath), FileText(fullPath));
    std::filesystem::remove(fullPath);
    std::filesystem::remove(slowPath);
}

// A point kept, then gone back to: straight from later on the same game, or after a rewind past
// it and a stretch played otherwise (the point's branch cut away). Either way the game is the
// point's again, and the recording replays to the picture shown at the end.
TEST(PracticeTools, APracticePointTakenAgainKeepsTheRecordingTrue) {
    constexpr std::uint64_t kPointAt = 40'000;
    const std::vector<LoopEvent> recorded = RecordedGame("random_6.scn", 90'000);
    for (const bool rewoundPastIt : {false, true}) {
        SCOPED_TRACE(rewoundPastIt ? "rewound past it" : "on the same game");
        std::vector<LoopEvent> events = recorded;
        events.push_back(ToolAt(kPointAt, PracticeTool::SavePoint, 2));
        if (rewoundPastIt) {
            events.push_back({50'000, Rewind, 0, 4});
        }
        const std::string recording = TempPath("point");
        Moment kept;
        bool dropping = false;
        bool wentBack = false;
        const Ended played =
            Play(events, EventTimes::EventsByGameTime, recording,
                 [&](FakeSystem& system, LoopBackend& backend) {
                     // Gone back past the point, the player plays otherwise: no input for a while.
                     system.route = [&](const LoopEvent&) { return dropping; };
                     system.eachWait = [&] {
                         PacedLoop& loop = backend.Loop();
                         if (kept.clock == 0 && loop.PointTime(2)) {
                             kept.clock = *loop.PointTime(2);
                         }
                         if (rewoundPastIt && system.rewinds.size() == 1 && !wentBack) {
                             dropping = LogicalNow() < 45'000;
                             if (!dropping) {
                                 wentBack = true;
                                 loop.GoToPoint(2);
                             }
                         } else if (!rewoundPastIt && LogicalNow() >= 55'000 && !wentBack) {
                             wentBack = true;
                             loop.GoToPoint(2);
                         }
                     };
                 });
        ASSERT_TRUE(wentBack);
        ASSERT_EQ(played.rewinds.size(), rewoundPastIt ? 2u : 1u);
        // Kept at the game's next wait at rest, which may stand a little before the moment.
        EXPECT_GT(kept.clock + 50, kPointAt);
        EXPECT_LT(kept.clock, kPointAt + 100);
        EXPECT_EQ(played.rewinds.back().to, kept.clock);
        ExpectReplaysTo(recording, played);
    }
}

// Turned on in the middle of a game (the desktop's key, the page's switch), the tools rewind
// from that moment to the game as it was, and the recording, made from the start, stays that of
// the game played.
TEST(PracticeTools, TurnedOnDuringAGameTheyRewindToTheGameAsItWas) {
    const std::vector<LoopEvent> recorded = RecordedGame("random_6.scn", 70'000);
    const Ended straight = Play(recorded, EventTimes::EventsByGameTime);
    std::vector<LoopEvent> events = recorded;
    events.push_back({50'000, Rewind, 0, 2});
    const std::string recording = TempPath("turned-on");
    PlainCodec codec;
    const Ended played =
        Play(events, EventTimes::EventsByGameTime, recording,
             [&codec](FakeSystem& system, LoopBackend& backend) {
                 backend.Loop().DisablePractice();
                 system.eachWait = [&codec, &backend] {
                     if (LogicalNow() >= 30'000 && !backend.Loop().PracticeEnabled()) {
                         backend.Loop().EnablePractice(codec);
                     }
                 };
             });
    ASSERT_EQ(played.rewinds.size(), 1u);
    EXPECT_EQ(played.rewinds[0].from - played.rewinds[0].to, 2 * kRewindMs);
    EXPECT_EQ(played.last.dump, straight.last.dump) << "the same input again, the same end";
    ExpectReplaysTo(recording, played);
}
