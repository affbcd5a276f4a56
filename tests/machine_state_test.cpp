// The machine image: captured at many moments of long recorded games and put back, it gives
// the very machine that was captured, every field of it, and the game then runs on to the same
// end as a run that was never put back. Handles, timers, the queue, the random generator, the
// windows' pixels and the record all have to come back exactly for that. An image refused or
// damaged changes nothing; one captured where the machine was not at rest is never put back.
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/backend.h"
#include "platform/headless/script_checks.h"
#include "platform/machine.h"
#include "platform/machine_parts.h"
#include "platform/queue_state.h"
#include "platform/random.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "platform/window_table.h"
#include "support/machine_fields.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first lines where two accounts of the machine differ: "" when they are the same.
std::string Difference(const std::string& captured, const std::string& got) {
    const std::vector<std::string> a = Lines(captured);
    const std::vector<std::string> b = Lines(got);
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) && shown < 8; ++i) {
        const std::string x = i < a.size() ? a[i] : "(nothing)";
        const std::string y = i < b.size() ? b[i] : "(nothing)";
        if (x != y) {
            out += "captured " + x + "\n     got " + y + "\n";
            ++shown;
        }
    }
    return out;
}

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
        if (gaveUp_) {
            PostMessageW(nullptr, WM_QUIT, 0, 0);  // whatever the queue's part came back as
            return;
        }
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
        // Put into a machine unlike it, the image gives back every field of the one captured.
        const std::string fields = EveryFieldOfTheMachine();
        FillWithAnotherMachine();
        EXPECT_TRUE(RestoreMachine(now.image));
        const std::string missing = Difference(fields, EveryFieldOfTheMachine());
        EXPECT_EQ(missing, "") << "at " << now.clock << " ms";
        EXPECT_TRUE(RestoreMachine(now.image));  // the random numbers the accounts drew
        if (!missing.empty()) {
            gaveUp_ = true;
            return true;
        }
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
    bool gaveUp_ = false;  // a machine put back was not the one captured: the game ends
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

// What an act changes of the machine, as the lines of its account that differ.
std::string ChangedBy(const std::function<void()>& act) {
    MachineImage here;
    CaptureMachine(&here);
    const std::string before = EveryFieldOfTheMachine();
    EXPECT_TRUE(RestoreMachine(here));  // the random numbers the account drew
    act();
    return Difference(before, EveryFieldOfTheMachine());
}

// An image not captured in this run, or cut or grown, is refused before anything is read, and
// the machine is as it was, to the game's record and the random generator.
TEST(MachineImage, AnImageRefusedChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(MachineImage&)> make;
        const char* error;
    };
    const std::string notThisRun = "not an image this program captured in this run";
    const Case cases[] = {
        {"cut short by a byte", [](MachineImage& i) { i.pop_back(); }, notThisRun.c_str()},
        {"a byte longer", [](MachineImage& i) { i.push_back(0); }, notThisRun.c_str()},
        {"of another program", [](MachineImage& i) { i[8] ^= 0x10; }, notThisRun.c_str()},
        {"of another record", [](MachineImage& i) { i[16] ^= 1; }, notThisRun.c_str()},
        {"of another kind", [](MachineImage& i) { i[0] ^= 1; }, notThisRun.c_str()},
        {"all zeros", [](MachineImage& i) { std::fill(i.begin(), i.end(), 0); },
         notThisRun.c_str()},
        {"empty", [](MachineImage& i) { i.clear(); }, "not a machine image: too short"},
    };
    for (const Case& c : cases) {
        FillWithAnotherMachine();
        MachineImage image;
        CaptureMachine(&image);
        c.make(image);
        std::string error;
        EXPECT_EQ(ChangedBy([&] { EXPECT_FALSE(RestoreMachine(image, &error)) << c.what; }), "")
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    ResetPlatform();
}

// Where the mark after a part lies in an image.
std::size_t MarkAt(const MachineImage& image, std::size_t part) {
    const std::uint32_t mark = MarkAfterPart(part);
    std::size_t at = part == 0 ? 0 : MarkAt(image, part - 1) + sizeof mark;
    for (; at + sizeof mark <= image.size(); ++at) {
        if (std::memcmp(image.data() + at, &mark, sizeof mark) == 0) {
            return at;
        }
    }
    ADD_FAILURE() << "no mark after part " << part;
    return 0;
}

// A damaged image is checked whole before anything is put back: it changes nothing, and the
// refusal names the part that did not read back.
TEST(MachineImage, AnImageDamagedChangesNothingAndNamesThePart) {
    struct Case {
        std::string what;
        std::function<void(MachineImage&)> damage;
        const char* part;
    };
    std::vector<Case> cases;
    for (std::size_t part = 0; part < std::size(kMachineParts); ++part) {
        cases.push_back({std::string("the mark after ") + kMachineParts[part].name,
                         [part](MachineImage& i) { i[MarkAt(i, part)] ^= 0xFF; },
                         kMachineParts[part].name});
    }
    // The queue opens with the length of its posted messages, and ends with whether a quit is
    // asked for, a byte just before its mark.
    cases.push_back({"a length beyond the image",
                     [](MachineImage& i) { i[MarkAt(i, 2) + 4 + 5] = 0x40; }, "the queue"});
    cases.push_back({"a flag neither yes nor no", [](MachineImage& i) { i[MarkAt(i, 3) - 1] = 2; },
                     "the queue"});
    for (const Case& c : cases) {
        FillWithAnotherMachine();
        MachineImage image;
        CaptureMachine(&image);
        c.damage(image);
        std::string error;
        EXPECT_EQ(ChangedBy([&] { EXPECT_FALSE(RestoreMachine(image, &error)) << c.what; }), "")
            << c.what;
        EXPECT_EQ(error, std::string(c.part) + " did not read back") << c.what;
    }
    ResetPlatform();
}

// Captures the machine into the image lParam points to, when sent WM_USER.
LRESULT CapturingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        CaptureMachine(reinterpret_cast<MachineImage*>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Captures the machine while a dialog waits for input, then ends the dialog.
class DialogWaitCapture : public Backend {
 public:
    void WaitForInput(bool, std::uint64_t) override {
        atRest = MachineAtRest();
        CaptureMachine(&image);
        for (const WindowRecord* w : LiveWindows()) {
            if (w->role == WindowRole::Dialog) {
                EndDialog(HWND(w->id), 0);
            }
        }
        PostMessageW(nullptr, WM_NULL, 0, 0);  // the modal loop looks again
    }
    void SleepFor(std::uint32_t) override {}

    bool atRest = true;
    MachineImage image;
};

BOOL QuietDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Inside a window procedure or a dialog, part of the machine is on the thread's stack: an
// image captured there is whole, but never put back.
TEST(MachineImage, AnImageCapturedWhereTheMachineIsNotAtRestIsNeverPutBack) {
    ResetPlatform();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CapturingProcedure;
    windowClass.lpszClassName = L"CAPTURING";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"CAPTURING", L"", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                        nullptr, HINSTANCE(), nullptr);
    MachineImage inside;
    SendMessageW(window, WM_USER, 0, reinterpret_cast<LPARAM>(&inside));

    DialogWaitCapture backend;
    InstallBackend(&backend);
    const DLGTEMPLATEW empty = {WS_POPUP, 0, 0, 140, 182, L"System", 8, nullptr, nullptr, 0};
    DialogBoxIndirectParamW(HINSTANCE(), &empty, window, QuietDialog, 0);
    InstallBackend(nullptr);
    EXPECT_FALSE(backend.atRest) << "a dialog is open";

    for (const MachineImage* image : {&inside, &backend.image}) {
        std::string error;
        EXPECT_EQ(ChangedBy([&] { EXPECT_FALSE(RestoreMachine(*image, &error)); }), "");
        EXPECT_EQ(error, "captured where the machine was not at rest");
    }
    ResetPlatform();
}

// A value each of these fields can hold at rest, given before the capture and changed after
// it, is the field's again once the image is put back.
TEST(MachineImage, FieldsComeBackWithTheValueTheyHadAtTheCapture) {
    struct Case {
        const char* field;
        std::function<void(HWND)> give;    // before the capture
        std::function<void(HWND)> change;  // after it
        std::function<bool(HWND)> back;    // after the restore
    };
    const auto takeOne = [](HWND window, UINT message) {
        MSG m;
        return PeekMessageW(&m, window, message, message, PM_REMOVE) != FALSE;
    };
    const Case cases[] = {
        {"the queue's quit asked for", [](HWND) { PostQuitMessage(3); },
         [&](HWND) { takeOne(nullptr, WM_QUIT); },
         [&](HWND) {
             PostQuitMessage(5);  // one quit at a time: this one is not queued
             MSG m;
             const bool one = PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) &&
                              m.wParam == 3 && !takeOne(nullptr, WM_QUIT);
             return one;
         }},
        {"a timer's tick waiting",
         [](HWND w) {
             SetTimer(w, 7, 10, nullptr);
             AdvanceClockTo(LogicalNow() + 10);
             MSG m;
             PeekMessageW(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE);
         },
         [&](HWND w) { takeOne(w, WM_TIMER); },
         [](HWND w) {
             // Due again, but its tick waits: no second one.
             AdvanceClockTo(LogicalNow() + 15);
             MSG m;
             PeekMessageW(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE);
             return gQueue.ticks.size() == 1;
         }},
        {"a window's being hidden", [](HWND w) { ShowWindow(w, SW_HIDE); },
         [](HWND w) { ShowWindow(w, SW_SHOW); },
         [](HWND w) { return ShowWindow(w, SW_SHOW) == FALSE; }},
        {"a window's waiting for its paint", [](HWND) {},
         [](HWND w) {
             MSG m;
             if (PeekMessageW(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE)) {
                 DispatchMessageW(&m);
             }
         },
         [](HWND w) {
             MSG m;
             return PeekMessageW(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
         }},
        {"a window's title", [](HWND) {},
         [](HWND w) {
             DestroyWindow(w);
             CreateWindowExW(0, L"HELD", L"Other", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             HINSTANCE(), nullptr);
         },
         [](HWND w) { return FindWindowW(L"HELD", L"Held") == w; }},
    };
    for (const Case& c : cases) {
        ResetPlatform();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"HELD";
        RegisterClassW(&windowClass);
        const HWND window = CreateWindowExW(0, L"HELD", L"Held", WS_VISIBLE, 0, 0, 240, 320,
                                            nullptr, nullptr, HINSTANCE(), nullptr);
        c.give(window);
        MachineImage image;
        CaptureMachine(&image);
        c.change(window);
        ASSERT_TRUE(RestoreMachine(image)) << c.field;
        EXPECT_TRUE(c.back(window)) << c.field;
    }
    ResetPlatform();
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
    // Still selected into the context: deleting it waits for the context to let go, and it is
    // what the next brush selected replaces.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(memory, CreateSolidBrush(RGB(0, 255, 0))), red);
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
