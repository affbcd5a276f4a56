// The one feeder of script input: which input a pause takes in, stamped with which time, and
// where reading stops. The runner's and the window's tests play it against programs.
#include "platform/toolkit/script_feeder.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// An empty field table is enough here, because no script in this test names a record field: they
// use input, timing and `expect-ended`.
const InspectTable kNoFields{nullptr, 0};

// The parts of a delivered input that the cases compare. Position is left out, so a press or
// release is checked by time, message and wParam alone.
struct Entered {
    std::uint64_t time;
    UINT message;
    WPARAM wParam;
    friend bool operator==(const Entered&, const Entered&) = default;
};

// Lets a failed comparison print its inputs in readable form. `std::hex` stays set on a stream, so
// it is switched back before `wParam`; otherwise that value and the times printed after it would
// come out in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Entered& e) {
    return out << "{" << e.time << ", 0x" << std::hex << e.message << std::dec << ", " << e.wParam
               << "}";
}

// A parse error is recorded without stopping the test, so its text appears ahead of the mismatches
// that follow from it.
ScriptFeeder FeederOf(const char* text) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript("t.scn", text, ScriptWorld{&kNoFields}, &script, &error)) << error;
    return ScriptFeeder(script);
}

}  // namespace

// Every case goes through three stages: `Next` at 0 delivers the press, `NextInputOfSleep` is
// drained up to `end`, and `Next` at `end` shows what was left over. In the third case the key at
// 40 is taken inside the pause, but `wait 20` starts counting at 100, so the key release comes at
// 120.
TEST(ScriptFeeder, APauseTakesTheInputTimedBeforeItsEnd) {
    struct Case {
        const char* what;
        const char* script;  // its first input is handled at 0 and pauses until `end`
        std::uint64_t end;
        std::vector<Entered> atTheEnd;
        std::optional<Entered> next;  // what the next wait (at `end`, no timer) is given
    };
    const Case cases[] = {
        {"queued with the paused input, stamped with its own time",
         "tap 1 1\nkeydown UP\nat 500\nkeyup UP\n",
         100,
         {{0, WM_LBUTTONUP, 0}, {0, WM_KEYDOWN, VK_UP}},
         Entered{500, WM_KEYUP, VK_UP}},
        {"after an at inside the pause, stamped with it",
         "press 1 1\nat 40\nkeydown UP\nat 60\nkeyup UP\nat 61\nkeydown LEFT\n",
         61,
         {{40, WM_KEYDOWN, VK_UP}, {60, WM_KEYUP, VK_UP}},
         Entered{61, WM_KEYDOWN, VK_LEFT}},
        {"a wait inside the pause counts from the next wait",
         "press 1 1\nat 40\nkeydown UP\nwait 20\nkeyup UP\n",
         100,
         {{40, WM_KEYDOWN, VK_UP}},
         Entered{120, WM_KEYUP, VK_UP}},
        {"a wait read before the pause whose target falls inside it",
         "press 1 1\nwait 30\nkeydown UP\n",
         100,
         {{30, WM_KEYDOWN, VK_UP}},
         std::nullopt},
        {"an at in the past inside the pause is wait 0",
         "press 1 1\nat 40\nat 10\nrelease\n",
         50,
         {{40, WM_LBUTTONUP, 0}},
         {}},
        {"the pause's end itself is after it",
         "press 1 1\nat 100\nrelease\n",
         100,
         {},
         Entered{100, WM_LBUTTONUP, 0}},
        {"a pause of 0 ms takes nothing", "tap 1 1\n", 0, {}, Entered{0, WM_LBUTTONUP, 0}},
        {"a check waits for the program to wait, and the input after it",
         "press 1 1\nat 10\nexpect-ended\nrelease\n",
         100,
         {},
         Entered{100, WM_LBUTTONUP, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptFeeder feeder = FeederOf(c.script);
        FeedStep first = feeder.Next(0, false, 0);
        ASSERT_EQ(first.kind, FeedStep::Kind::Deliver);
        EXPECT_EQ(first.input.message, WM_LBUTTONDOWN);

        std::vector<Entered> entered;
        ScriptInput input;
        while (feeder.NextInputOfSleep(c.end, &input)) {
            entered.push_back({input.time, input.message, input.wParam});
        }
        EXPECT_EQ(entered, c.atTheEnd);

        FeedStep step = feeder.Next(c.end, false, 0);
        // Plays the runner's part until something is delivered or the script is finished. An
        // `AdvanceTo` is answered by asking again with the clock moved to `clockTo`, and a command
        // is passed over without being carried out. With `end` at 100 and a wait of 20, the first
        // answer moves the clock to 120 and the second delivers the input.
        while (step.kind == FeedStep::Kind::AdvanceTo || step.kind == FeedStep::Kind::Command) {
            step = feeder.Next(step.kind == FeedStep::Kind::AdvanceTo ? step.clockTo : c.end, false,
                               0);
        }
        if (!c.next) {
            EXPECT_EQ(step.kind, FeedStep::Kind::Finished);
        } else {
            ASSERT_EQ(step.kind, FeedStep::Kind::Deliver);
            EXPECT_EQ((Entered{step.input.time, step.input.message, step.input.wParam}), *c.next);
        }
    }
}
