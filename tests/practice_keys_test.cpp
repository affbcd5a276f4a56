// The practice tools' one table of keys and buttons, as every host reads it, and a held tool's
// pace.
#include "platform/toolkit/practice_keys.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Where keys sit, by USB usage.
constexpr int Letter(char c) {
    return 4 + (c - 'A');
}
constexpr int kBackspace = 42;
constexpr int kPause = 72;
constexpr int kDigit1 = 30;

}  // namespace

TEST(PracticeKeys, EachKeyAndButtonIsTheToolTheHelpSays) {
    struct Case {
        int usage;
        bool shift;
        std::optional<PracticeAction> action;
    };
    const Case keys[] = {
        {Letter('P'), false, PracticeAction{PracticeTool::Pause}},
        {kPause, false, PracticeAction{PracticeTool::Pause}},
        {Letter('N'), false, PracticeAction{PracticeTool::Step}},
        {Letter('N'), true, PracticeAction{PracticeTool::StepToDue}},
        {kBackspace, false, PracticeAction{PracticeTool::Rewind}},
        {kBackspace, true, PracticeAction{PracticeTool::RewindShort}},
        {Letter('R'), false, PracticeAction{PracticeTool::BackToLifeLost}},
        {Letter('S'), true, PracticeAction{PracticeTool::SlowMotion}},
        {kDigit1, false, PracticeAction{PracticeTool::GoToPoint, 0}},
        {kDigit1 + 3, true, PracticeAction{PracticeTool::SavePoint, 3}},
        {kDigit1 + 4, false, std::nullopt},  // no fifth point
        {Letter('A'), false, std::nullopt},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.usage);
        std::optional<PracticeAction> action = PointOfKeyPlace(c.usage, c.shift);
        if (const std::optional<PracticeTool> tool = PracticeToolOfKeyPlace(c.usage)) {
            action = PracticeAction{c.shift ? WithShift(*tool) : *tool};
        }
        EXPECT_EQ(action, c.action);
    }
    EXPECT_TRUE(IsPracticeSwitch(Letter('P'), true));
    EXPECT_FALSE(IsPracticeSwitch(Letter('P'), false));

    // Controllers, numbered as the desktop's: Start, the shoulders, North, West, the sticks.
    EXPECT_EQ(PracticeToolOfPadButton(6), PracticeTool::Pause);
    EXPECT_EQ(PracticeToolOfPadButton(10), PracticeTool::Step);
    EXPECT_EQ(PracticeToolOfPadButton(9), PracticeTool::Rewind);
    EXPECT_EQ(PracticeToolOfPadButton(3), PracticeTool::BackToLifeLost);
    EXPECT_EQ(PracticeToolOfPadButton(2), PracticeTool::SlowMotion);
    EXPECT_EQ(PracticeToolOfPadButton(0), std::nullopt) << "the south button lays bombs";
    EXPECT_EQ(PointOfPadButton(7), (PracticeAction{PracticeTool::SavePoint, 0}));
    EXPECT_EQ(PointOfPadButton(8), (PracticeAction{PracticeTool::GoToPoint, 0}));

    // A replay's seeks: the arrows, with Shift further, Home and End; the d-pad.
    EXPECT_EQ(ReplaySeekOfKeyPlace(80, false), -5000);
    EXPECT_EQ(ReplaySeekOfKeyPlace(79, true), 60'000);
    EXPECT_LT(*ReplaySeekOfKeyPlace(74, false), -(std::int64_t{1} << 60));
    EXPECT_GT(*ReplaySeekOfKeyPlace(77, false), std::int64_t{1} << 60);
    EXPECT_EQ(ReplaySeekOfPadButton(14), 5000);
    EXPECT_EQ(ReplaySeekOfKeyPlace(Letter('P'), false), std::nullopt);
}

// Held, a step acts again after 300 ms and then every 50 ms, a rewind after 400 ms and every
// 250 ms; let go, neither does; the pause acts once a press.
TEST(PracticeKeys, AHeldToolActsAgainAtItsPace) {
    HeldTools held;
    held.Press(PracticeTool::Step, 1000);
    held.Press(PracticeTool::RewindShort, 1000);
    held.Press(PracticeTool::Pause, 1000);
    std::vector<std::pair<std::uint64_t, PracticeTool>> acted;
    for (std::uint64_t now = 1000; now <= 1700; ++now) {
        if (now == 1500) {
            held.Release(PracticeTool::Step);
        }
        while (const std::optional<PracticeTool> tool = held.Due(now)) {
            acted.emplace_back(now, *tool);
        }
    }
    const std::vector<std::pair<std::uint64_t, PracticeTool>> wanted = {
        {1300, PracticeTool::Step}, {1350, PracticeTool::Step},
        {1400, PracticeTool::Step}, {1400, PracticeTool::RewindShort},
        {1450, PracticeTool::Step}, {1650, PracticeTool::RewindShort},
    };
    EXPECT_EQ(acted, wanted);
    EXPECT_EQ(held.MsUntilDue(1700), 200u);
    held.ReleaseAll();
    EXPECT_EQ(held.MsUntilDue(1700), std::nullopt);
}
