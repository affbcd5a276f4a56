#include <gtest/gtest.h>

#include "platform/toolkit/clock_pacing.h"

namespace {

class FakeClock : public RealClock {
 public:
    // The pacer has to subtract its first reading: 5000 must come out of Reached() as 0.
    std::uint64_t now = 5000;  // the real clock does not start at zero
    std::uint64_t NowMs() override { return now; }
};

using Kind = WaitDecision::Kind;

}  // namespace

TEST(ClockPacer, FollowsTheRealClockAndStopsWhileMinimized) {
    FakeClock real;
    ClockPacer pacer(real);
    EXPECT_EQ(pacer.Reached(), 0u);
    real.now += 40;
    EXPECT_EQ(pacer.Reached(), 40u);
    EXPECT_EQ(pacer.WaitUntil(55), std::optional<std::uint64_t>(15));
    pacer.Pause();
    real.now += 10000;  // minimized for ten seconds
    EXPECT_EQ(pacer.Reached(), 40u);
    EXPECT_EQ(pacer.WaitUntil(55), std::nullopt) << "no timeout while minimized";
    // A point already reached needs no wait even during a pause; a point still ahead gets no
    // timeout.
    EXPECT_EQ(pacer.WaitUntil(40), std::optional<std::uint64_t>(0));
    pacer.Resume();
    EXPECT_EQ(pacer.Reached(), 40u) << "the minimized time is not counted";
    real.now += 15;
    EXPECT_EQ(pacer.WaitUntil(55), std::optional<std::uint64_t>(0));
    pacer.Pause();
    pacer.Pause();  // a second minimize event changes nothing
    real.now += 5;
    pacer.Resume();
    pacer.Resume();
    EXPECT_EQ(pacer.Reached(), 55u);
}

TEST(ClockPacer, DropsOnlyAStallPastTheWakeUpPoint) {
    FakeClock real;
    ClockPacer pacer(real);
    real.now += 100;
    // The lag here is 100 - 0 = 100, so this expectation holds only while kMaxLagMs is at least
    // 100.
    pacer.DropStall(0);
    EXPECT_EQ(pacer.Reached(), 100u) << "a short lag is caught up";
    real.now += 5000;  // the process was stopped
    // The count stands at 5100. Only the part beyond 100 + kMaxLagMs goes, which leaves the
    // permitted lag to be caught up.
    pacer.DropStall(100);
    EXPECT_EQ(pacer.Reached(), 100 + kMaxLagMs);
    real.now += 10;
    EXPECT_EQ(pacer.Reached(), 110 + kMaxLagMs);
    pacer.DropStall(2000);  // a wake-up point far ahead: nothing to drop
    EXPECT_EQ(pacer.Reached(), 110 + kMaxLagMs);
    pacer.Resync(120);  // the window took its time to open
    EXPECT_EQ(pacer.Reached(), 120u);
    pacer.Resync(500);  // never ahead of the real clock
    EXPECT_EQ(pacer.Reached(), 120u);
}

TEST(DecideWait, InputEntersBeforeTheDeadlineOnly) {
    struct Case {
        const char* what;
        std::uint64_t now;
        bool hasDeadline;
        std::uint64_t deadline;
        std::optional<std::uint64_t> made;  // when the waiting input was made
        std::uint64_t reached;              // real time since the start
        Kind kind;
        std::uint64_t clockTo;
        std::optional<std::uint64_t> waitMs;
    };
    const Case cases[] = {
        {"nothing to do: sleep until the deadline", 100, true, 103, {}, 100, Kind::Wait, 0, 3},
        {"deadline reached", 100, true, 103, {}, 103, Kind::ReachDeadline, 103, {}},
        {"deadline long passed: the clock stops at it",
         100,
         true,
         103,
         {},
         180,
         Kind::ReachDeadline,
         103,
         {}},
        {"input before the deadline, stamped with the real time",
         100,
         true,
         103,
         102,
         102,
         Kind::Deliver,
         102,
         {}},
        {"input at the deadline waits for the timer",
         100,
         true,
         103,
         103,
         103,
         Kind::ReachDeadline,
         103,
         {}},
        {"input made before the deadline and taken after it enters first, at its time",
         100,
         true,
         103,
         101,
         104,
         Kind::Deliver,
         101,
         {}},
        {"input buffered during a sleep", 2100, true, 2103, 2100, 2100, Kind::Deliver, 2100, {}},
        {"late timer tick first, then the buffered input",
         2100,
         true,
         2050,
         2100,
         2100,
         Kind::ReachDeadline,
         2100,
         {}},
        {"no deadline: wait for an event", 100, false, 0, {}, 100, Kind::Wait, 0, {}},
        {"no deadline: an idle gap is kept whole",
         100,
         false,
         0,
         5000,
         5000,
         Kind::Deliver,
         5000,
         {}},
        {"a long timer is waited for whole",
         100,
         true,
         1100,
         {},
         1100,
         Kind::ReachDeadline,
         1100,
         {}},
        {"a stall past the deadline: the clock stops at it",
         100,
         true,
         103,
         60000,
         60000,
         Kind::ReachDeadline,
         103,
         {}},
    };
    for (const Case& c : cases) {
        FakeClock real;
        ClockPacer pacer(real);
        real.now += c.reached;
        WaitDecision d = DecideWait(c.now, c.hasDeadline, c.deadline, c.made, pacer);
        EXPECT_EQ(d.kind, c.kind) << c.what;
        if (c.kind != Kind::Wait) {
            EXPECT_EQ(d.clockTo, c.clockTo) << c.what;
        }
        EXPECT_EQ(d.waitMs, c.waitMs) << c.what;
        if (c.hasDeadline && c.reached > c.deadline + kMaxLagMs) {
            EXPECT_EQ(pacer.Reached(), c.deadline + kMaxLagMs) << c.what << ": the stall dropped";
        } else {
            EXPECT_EQ(pacer.Reached(), c.reached) << c.what << ": no time dropped";
        }
    }
}

TEST(DecideWait, WhileMinimizedTheClockWaitsForRestore) {
    FakeClock real;
    ClockPacer pacer(real);
    real.now += 100;
    pacer.Pause();
    real.now += 60000;
    WaitDecision d = DecideWait(100, true, 111, std::nullopt, pacer);
    EXPECT_EQ(d.kind, Kind::Wait);
    EXPECT_EQ(d.waitMs, std::nullopt);
    pacer.Resume();
    real.now += 11;
    EXPECT_EQ(DecideWait(100, true, 111, std::nullopt, pacer).kind, Kind::ReachDeadline);
}
