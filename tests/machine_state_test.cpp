// The machine image: captured at many moments of long recorded games and put back, it gives
// the very machine that was captured, and the game then runs on to the same end as a run that
// was never put back. Handles, timers, the queue, the random generator, the windows' pixels
// and the record all have to come back exactly for that.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/backend.h"
#include "platform/headless/script_checks.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

namespace {

std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    return screen;
}

// One moment of a game, as the player saw it and as the machine held it.
struct Moment {
    std::uint64_t clock = 0;
    MachineImage image;
    ScriptFeeder::Position where;
    std::string dump;
    std::vector<std::uint32_t> screen;
    bool putBack = false;
};

// Plays a script as the headless runner does (its checks and sets included, its files not
// written). With `every`, it captures the machine at the first wait at rest each `every` ms,
// and after each capture puts back the one before the last, once: so every stretch of the
// game is played again from a machine put back.
class RoundTripPlayer : public Backend {
 public:
    RoundTripPlayer(const Script& script, std::uint64_t every) : feeder_(script), every_(every) {
        InstallBackend(this);
    }
    ~RoundTripPlayer() override { InstallBackend(nullptr); }
    RoundTripPlayer(const RoundTripPlayer&) = delete;
    RoundTripPlayer& operator=(const RoundTripPlayer&) = delete;

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        if (every_ != 0 && MachineAtRest() && LogicalNow() >= nextCapture_ && TakeMoment()) {
            return;  // the machine was put back: the queue is looked at afresh
        }
        for (;;) {
            const FeedStep step = feeder_.Next(LogicalNow(), hasDeadline, deadline);
            switch (step.kind) {
                case FeedStep::Kind::Deliver:
                    PostInputAt(step.input.time, MainWindow(), step.input.message,
                                step.input.wParam, step.input.lParam);
                    return;
                case FeedStep::Kind::AdvanceTo:
                    AdvanceClockTo(step.clockTo);
                    return;
                case FeedStep::Kind::Command:
                    if (step.command.op != ScriptOp::Dump &&
                        step.command.op != ScriptOp::Screenshot) {
                        RunCommandNow(feeder_.Played(), step.command, GameWorld(), false);
                    }
                    break;
                case FeedStep::Kind::Limit:
                    ADD_FAILURE() << "no limit was set";
                    break;
                case FeedStep::Kind::Failed:
                    ADD_FAILURE() << step.error;
                    [[fallthrough]];
                case FeedStep::Kind::Finished:
                    PostQuitMessage(0);
                    return;
            }
        }
    }

    void SleepFor(std::uint32_t ms) override {
        ScriptInput input;
        while (feeder_.NextInputOfSleep(LogicalNow() + ms, &input)) {
            PostInputAt(input.time, MainWindow(), input.message, input.wParam, input.lParam);
        }
    }

    int PutBack() const { return putBack_; }

 private:
    // Returns whether a moment was put back.
    bool TakeMoment() {
        nextCapture_ = LogicalNow() + every_;
        Moment& now = moments_.emplace_back();
        now.clock = LogicalNow();
        CaptureMachine(&now.image);
        now.where = feeder_.Where();
        now.dump = StateDumpJson(GameFields());
        now.screen = Screen();
        if (moments_.size() < 3) {
            return false;
        }
        Moment& back = moments_[moments_.size() - 3];
        if (back.putBack) {
            return false;
        }
        back.putBack = true;
        ++putBack_;
        EXPECT_TRUE(RestoreMachine(back.image));
        feeder_.GoTo(back.where);
        EXPECT_EQ(LogicalNow(), back.clock);
        EXPECT_EQ(StateDumpJson(GameFields()), back.dump) << "at " << back.clock << " ms";
        EXPECT_TRUE(Screen() == back.screen) << "the picture at " << back.clock << " ms";
        // Nothing the image holds was left out: captured again, it is the same image.
        MachineImage again;
        CaptureMachine(&again);
        EXPECT_TRUE(again == back.image) << "at " << back.clock << " ms";
        return true;
    }

    ScriptFeeder feeder_;
    std::uint64_t every_;
    std::uint64_t nextCapture_ = 0;
    std::vector<Moment> moments_;
    int putBack_ = 0;
};

struct GameEnd {
    std::string dump;
    std::vector<std::uint32_t> screen;
    std::uint64_t clock = 0;
    int putBack = 0;
};

GameEnd Play(const Script& script, std::uint64_t every) {
    ResetPlatform();
    game = GameState{};
    RoundTripPlayer player(script, every);
    SeedRandom(script.seed.value_or(kDefaultScriptSeed));
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    GameEnd end{StateDumpJson(GameFields()), Screen(), LogicalNow(), player.PutBack()};
    ResetPlatform();
    return end;
}

class MachineImageRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(MachineImageRoundTrip, GamePutBackAgainAndAgainEndsAsIfNeverPutBack) {
    Script script;
    std::string error;
    ASSERT_TRUE(LoadScript(std::string(FUSELARK_SOURCE_DIR "/tests/golden/") + GetParam(),
                           GameWorld(), &script, &error))
        << error;
    const GameEnd plain = Play(script, 0);
    // Captured about every 1.7 s of game time: in play, in pauses' aftermath, on the menus.
    const GameEnd roundTrips = Play(script, 700);
    EXPECT_GT(roundTrips.putBack, 5);
    EXPECT_EQ(roundTrips.clock, plain.clock);
    EXPECT_EQ(roundTrips.dump, plain.dump);
    EXPECT_TRUE(roundTrips.screen == plain.screen);
}

INSTANTIATE_TEST_SUITE_P(RecordedGames, MachineImageRoundTrip,
                         ::testing::Values("random_6.scn", "random_9.scn", "level_complete.scn",
                                           "lives.scn"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(MachineImage, RefusesWhatItDidNotCapture) {
    ResetPlatform();
    MachineImage image;
    CaptureMachine(&image);
    const std::uint64_t clock = LogicalNow();
    MachineImage shorter(image.begin(), image.end() - 1);
    EXPECT_FALSE(RestoreMachine(shorter));
    EXPECT_FALSE(RestoreMachine(MachineImage(image.size(), 0)));
    EXPECT_FALSE(RestoreMachine({}));
    EXPECT_EQ(LogicalNow(), clock);
    EXPECT_TRUE(RestoreMachine(image));
}

}  // namespace

// Objects held at rest (none are in the game, every drawing sequence gives back what it takes)
// come back with their handles, selections and own pixels; those made after the capture are
// gone, and the next handles are those that followed it.
TEST(MachineImage, ObjectsHeldAtTheCaptureComeBack) {
    constexpr int kFloorPicture = 110;
    ResetPlatform();
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP picture = LoadBitmapW(HINSTANCE(1), kFloorPicture);
    ASSERT_TRUE(picture);
    SelectObject(memory, picture);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(memory, red);
    Rectangle(memory, 0, 0, 5, 5);  // the bitmap takes its own pixels
    const HPEN gone = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(gone);

    MachineImage image;
    CaptureMachine(&image);
    const HBRUSH next = CreateSolidBrush(RGB(0, 0, 255));
    const HPEN nextPen = CreatePen(PS_SOLID, 2, 0);
    SelectObject(memory, next);
    Rectangle(memory, 0, 0, 5, 5);
    DeleteObject(red);
    DeleteDC(memory);

    ASSERT_TRUE(RestoreMachine(image));
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(255, 0, 0)) << "its own pixels as they were";
    EXPECT_FALSE(DeleteObject(gone));
    EXPECT_TRUE(DeleteObject(next) == FALSE) << "made after the capture: stale";
    EXPECT_EQ(CreateSolidBrush(RGB(0, 0, 255)), next);
    EXPECT_EQ(CreatePen(PS_SOLID, 2, 0), nextPen);
    // Still selected into the context: deleting it waits for the context to let go.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(255, 0, 0));
    EXPECT_TRUE(DeleteDC(memory));
    ResetPlatform();
}

// A window's context held at the capture draws, once put back, on the window put back: even a
// window destroyed meanwhile, whose framebuffer is then made anew. So does a context got
// after.
TEST(MachineImage, WindowContextHeldAtTheCaptureDrawsOnTheWindowPutBack) {
    ResetPlatform();
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"HELD";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"HELD", L"Held", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                        nullptr, HINSTANCE(), nullptr);
    ASSERT_TRUE(window);
    const HDC dc = GetDC(window);
    ASSERT_TRUE(dc);
    MachineImage image;
    CaptureMachine(&image);
    DestroyWindow(window);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5)) << "its window is gone";

    ASSERT_TRUE(RestoreMachine(image));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));              // the default black pen and white brush
    const std::vector<std::uint32_t> screen = Screen();  // the window's own framebuffer
    EXPECT_EQ(screen[0], 0x000000u);
    EXPECT_EQ(screen[2 * kClientWidth + 2], 0xFFFFFFu);
    EXPECT_EQ(ReleaseDC(window, dc), 1);

    const HDC again = GetDC(window);  // and so does one got after
    EXPECT_TRUE(Rectangle(again, 10, 10, 15, 15));
    EXPECT_EQ(Screen()[10 * kClientWidth + 10], 0x000000u);
    EXPECT_EQ(ReleaseDC(window, again), 1);
    ResetPlatform();
}
