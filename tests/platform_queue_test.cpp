// The message queue and timers on the logical clock: the order messages are taken in, how
// timer ticks coalesce, the purges the game runs, Sleep and the waiting loop.
#include <gtest/gtest.h>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/fake_backend.h"

namespace {

// Each test starts from a fixture that resets the platform's shared state and makes one validated
// window, so the clock stands at 0 and nothing waits. It then posts messages, makes input or
// starts timers, and moves time on with Sleep or by waiting in GetMessageW. The messages taken out
// are compared with fixed lists for their order, count and time stamps. Without a backend a wait
// jumps to the next due timer; the tests that need input at a set time script it on a FakeBackend.
constexpr UINT kEnemyStep = WM_USER + 1;

class PlatformQueue : public ::testing::Test {
 protected:
    // Also called by hand inside the table tests, so that each case gets a clock at 0, no timers
    // and a new window. The reset has to come first, or timers and messages of the case before
    // would leak into the next.
    void SetUp() override {
        ResetPlatform();
        WNDCLASSW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"QUEUE";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"QUEUE", L"q", WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr, {},
                                 nullptr);
        ValidateWindow(window);  // most tests look at the queue without the first paint
    }
    void TearDown() override { ResetPlatform(); }

    // Takes every ready message (a WM_PAINT is taken once and the window validated).
    std::vector<MSG> Drain() {
        std::vector<MSG> taken;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(m);
            // Removing a WM_PAINT does not clear it; without validating the window here the loop
            // would get the same paint again and never end.
            if (m.message == WM_PAINT) {
                ValidateWindow(m.hwnd);
            }
        }
        return taken;
    }

    static std::vector<UINT> Messages(const std::vector<MSG>& taken) {
        std::vector<UINT> out;
        out.reserve(taken.size());
        for (const MSG& m : taken) {
            out.push_back(m.message);
        }
        return out;
    }

    // Keeps the order in which the ticks were taken, so a comparison checks their order as well as
    // their number.
    static std::vector<WPARAM> TimerIds(const std::vector<MSG>& taken) {
        std::vector<WPARAM> out;
        for (const MSG& m : taken) {
            if (m.message == WM_TIMER) {
                out.push_back(m.wParam);
            }
        }
        return out;
    }

    HWND window;
};

// The messages are made in nearly the reverse of the expected order: timer, input, posted, paint.
// Only a ranking by kind, not by arrival, can give the expected list, while the pairs of posted
// and input messages show that arrival decides within a kind.
TEST_F(PlatformQueue, TakesPostedThenInputThenPaintThenTimerEachOldestFirst) {
    SetTimer(window, 7, 10, nullptr);
    Sleep(10);
    PostInput(window, WM_KEYDOWN, VK_LEFT, 0);
    PostInput(window, WM_KEYUP, VK_LEFT, 0);
    PostMessageW(window, WM_USER + 5, 0, 0);
    PostMessageW(window, WM_USER + 6, 0, 0);
    InvalidateRect(window, nullptr, FALSE);

    const std::vector<MSG> taken = Drain();
    EXPECT_EQ(Messages(taken), (std::vector<UINT>{WM_USER + 5, WM_USER + 6, WM_KEYDOWN, WM_KEYUP,
                                                  WM_PAINT, WM_TIMER}));
    EXPECT_EQ(taken.back().wParam, 7u);
    EXPECT_EQ(taken.back().time, 10u);
}

TEST_F(PlatformQueue, PaintKeepsComingUntilValidated) {
    InvalidateRect(window, nullptr, FALSE);
    MSG m;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_PAINT);
    }
    // m still holds the last WM_PAINT, so this sends it to the window's procedure.
    DispatchMessageW(&m);  // DefWindowProcW validates
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

// By 55 ms a 10 ms timer has been due five times, yet one tick waits, stamped 55 and not 10.
// KillTimer stops the timer but does not withdraw that tick.
TEST_F(PlatformQueue, KilledTimerLeavesItsOneLateTick) {
    SetTimer(window, 7, 10, nullptr);
    Sleep(55);
    MSG m;
    // The filter matches nothing, so the call returns false, but looking at the queue is enough to
    // make the overdue tick a waiting one before the timer is killed.
    EXPECT_FALSE(PeekMessageW(&m, window, kEnemyStep, kEnemyStep, PM_REMOVE));  // examines
    KillTimer(window, 7);
    EXPECT_FALSE(TimerRunning(window, 7));

    const std::vector<MSG> taken = Drain();
    ASSERT_EQ(TimerIds(taken), (std::vector<WPARAM>{7}));
    EXPECT_EQ(taken[0].time, 55u);
    Sleep(100);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(PlatformQueue, RestartingATimerWhoseTickWaitsAddsNoSecondTick) {
    SetTimer(window, 7, 10, nullptr);
    Sleep(10);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));  // examined: the tick waits
    // The restarted timer is next due at 15, and by 40 it has been due several times more. While
    // the tick from 10 is still waiting, none of these may add another.
    SetTimer(window, 7, 5, nullptr);
    Sleep(30);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.time, 10u);  // the first tick, still waiting
    KillTimer(window, 7);    // keeps any further tick that had been stacked
    EXPECT_TRUE(Drain().empty());
}

// However often a timer comes due in a sleep, it leaves one tick, placed by its first due time.
// With periods 30, 20 and 25 the ids come as 2, 3, 1.
TEST_F(PlatformQueue, SleepLeavesOneTickPerTimerInDueOrderTiesByStart) {
    struct Start {
        std::uintptr_t id;
        UINT period;
    };
    struct Case {
        const char* name;
        std::vector<Start> starts;  // in this order, all at time 0
        std::vector<WPARAM> expected;
    };
    // In the restart case timer 5 loses its place: all three starts fall due at 20, but 5 was
    // started again after 6, so 6 comes first.
    const Case cases[] = {
        {"due order", {{1, 30}, {2, 20}, {3, 25}}, {2, 3, 1}},
        {"ties by order of starting", {{4, 20}, {3, 20}, {9, 20}}, {4, 3, 9}},
        {"a restart starts anew", {{5, 20}, {6, 20}, {5, 20}}, {6, 5}},
        {"period 0 is 1 ms", {{8, 0}, {9, 2}}, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Start& s : c.starts) {
            SetTimer(window, s.id, s.period, nullptr);
        }
        Sleep(1000);
        EXPECT_EQ(TimerIds(Drain()), c.expected);
    }
}

// The next due time is the old one plus the period if that is still ahead, otherwise the present
// time plus the period. Period 20 after sleeping 25: 20 + 20 = 40 is ahead, so 40. After sleeping
// 50: 40 is past, so 50 + 20 = 70.
TEST_F(PlatformQueue, LateTickSetsTheNextDueTime) {
    struct Case {
        UINT period;
        DWORD sleep;
        DWORD nextTick;
    };
    const Case cases[] = {
        {20, 25, 40},     // late, but the next due time is still ahead
        {20, 40, 60},     // the next due time is now: no second tick at once
        {20, 50, 70},     // the next due time is past: now plus the period
        {3, 1000, 1003},  // the enemy step's period after a long pause
        {20, 10, 20},     // no tick during the sleep: the first one comes on time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " ms after sleeping " << c.sleep);
        SetUp();
        SetTimer(window, 1, c.period, nullptr);
        Sleep(c.sleep);
        MSG m;
        // Takes the late tick first, stamped with the end of the sleep. When the sleep is shorter
        // than the period no tick waits yet, and the call below gets the first one.
        if (c.sleep >= c.period) {
            ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
            EXPECT_EQ(m.time, c.sleep);
        }
        ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
        EXPECT_EQ(m.message, WM_TIMER);
        EXPECT_EQ(m.time, c.nextTick);
        // The wait itself moved the clock, and it stopped exactly at the due time.
        EXPECT_EQ(LogicalNow(), c.nextTick);
    }
}

// Three timers of one window and one of another are all overdue, and the posted steps of both
// windows are mixed with an unrelated message, so a purge that ignored the window or the range
// would change the counts or the rest.
TEST_F(PlatformQueue, PurgeLoopsRemoveOnlyTheirMessagesOfTheirWindow) {
    const HWND other =
        CreateWindowExW(0, L"QUEUE", L"other", 0, 0, 0, 0, 0, nullptr, nullptr, {}, nullptr);
    ValidateWindow(other);
    SetTimer(window, 25, 25, nullptr);
    SetTimer(window, 1000, 11, nullptr);
    SetTimer(window, 2000, 110, nullptr);
    SetTimer(other, 3, 20, nullptr);
    Sleep(3000);
    PostMessageW(window, kEnemyStep, 0, 0);
    PostMessageW(window, WM_USER + 9, 0, 0);
    PostMessageW(window, kEnemyStep, 0, 0);
    PostMessageW(other, kEnemyStep, 0, 0);

    MSG m;
    int timerTicks = 0;
    // The range lets the peek pass over posted messages, which would otherwise come before timers.
    // The loop ends because the clock stands still, so a removed tick is not replaced.
    while (PeekMessageW(&m, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        EXPECT_EQ(m.hwnd, window);
        ++timerTicks;
    }
    int steps = 0;
    while (PeekMessageW(&m, window, kEnemyStep, kEnemyStep, PM_REMOVE)) {
        EXPECT_EQ(m.hwnd, window);
        ++steps;
    }
    EXPECT_EQ(timerTicks, 3);
    EXPECT_EQ(steps, 2);

    const std::vector<MSG> rest = Drain();
    ASSERT_EQ(Messages(rest), (std::vector<UINT>{WM_USER + 9, kEnemyStep, WM_TIMER}));
    EXPECT_EQ(rest[1].hwnd, other);
    EXPECT_EQ(rest[2].hwnd, other);
}

TEST_F(PlatformQueue, LongBacklogsKeepTheirOrderThroughFilteredRemovals) {
    WPARAM next = 0;
    // next runs on across both calls, so wParam is a serial number from 0 to 89, and each multiple
    // of 3 is a kEnemyStep.
    auto post = [&](int n) {
        for (int i = 0; i < n; ++i, ++next) {
            PostMessageW(window, next % 3 == 0 ? kEnemyStep : WM_USER, next, 0);
        }
    };
    std::vector<WPARAM> taken;
    MSG m;
    post(40);
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        taken.push_back(m.wParam);
    }
    post(50);
    // 25 of the first 40 are gone, so 25 to 89 wait here. This takes the 21 multiples of 3 from 27
    // to 87 out of their midst and must leave the other 44 in order.
    while (PeekMessageW(&m, nullptr, kEnemyStep, kEnemyStep, PM_REMOVE)) {
        EXPECT_EQ(m.wParam % 3, 0u);
    }
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(m.wParam);
    }

    std::vector<WPARAM> expected;
    for (WPARAM v = 0; v < 90; ++v) {
        if (v < 25 || v % 3 != 0) {
            expected.push_back(v);
        }
    }
    EXPECT_EQ(taken, expected);
}

TEST_F(PlatformQueue, PeekWithoutRemoveLeavesTheMessage) {
    PostMessageW(window, WM_USER, 1, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

// A quit keeps its place among the posted messages: WM_USER + 1 comes before it and WM_USER + 2
// after it. GetMessageW returns false for it but still fills in m, with the exit code in wParam.
TEST_F(PlatformQueue, QuitComesAfterEarlierPostedMessagesAndBeforeInput) {
    PostInput(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    InvalidateRect(window, nullptr, FALSE);
    PostMessageW(window, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostQuitMessage(4);  // one quit waits at a time
    PostMessageW(window, WM_USER + 2, 0, 0);

    MSG m;
    EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // Taking the quit does not empty the queue; what was waiting can still be taken in the usual
    // order.
    EXPECT_EQ(Messages(Drain()), (std::vector<UINT>{WM_USER + 2, WM_LBUTTONDOWN, WM_PAINT}));
}

TEST_F(PlatformQueue, WithoutBackendWaitingJumpsToTheNextTimerOrEnds) {
    SetTimer(window, 1, 30, nullptr);
    SetTimer(window, 2, 20, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(LogicalNow(), 20u);
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(LogicalNow(), 30u);

    KillTimer(window, 1);
    KillTimer(window, 2);
    // With no timer left there is nothing to wait for, so the call returns false at once and
    // leaves the clock alone.
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(LogicalNow(), 30u);
}

TEST_F(PlatformQueue, BackendInputArrivesBetweenTicksStampedWithTheClock) {
    FakeBackend backend;
    backend.InputAt(15, WM_KEYDOWN, VK_UP, 0);
    SetTimer(window, 1, 10, nullptr);

    std::vector<std::pair<UINT, DWORD>> seen;
    MSG m;
    // The count is tested before GetMessageW, so no fourth wait moves the clock on to the tick at
    // 30.
    for (int i = 0; i < 3 && GetMessageW(&m, nullptr, 0, 0); ++i) {
        seen.emplace_back(m.message, m.time);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, DWORD>>{
                        {WM_TIMER, 10}, {WM_KEYDOWN, 15}, {WM_TIMER, 20}}));
    EXPECT_EQ(GetTickCount(), 20u);
}

// The parts of a message the next test compares; the defaulted equality lets whole vectors be
// compared at once.
struct Taken {
    UINT message;
    DWORD time;
    LONG x;
    friend bool operator==(const Taken&, const Taken&) = default;
};

// Input made during the sleep keeps its own time, 5 and 999, and is taken before the tick stamped
// 1000. The key at 1000 is taken after that tick, although input that already waits goes before
// timers.
TEST_F(PlatformQueue, InputMadeDuringASleepComesBeforeTheLateTick) {
    FakeBackend backend;
    backend.InputAt(5, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    backend.InputAt(999, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    backend.InputAt(1000, WM_KEYDOWN, VK_UP, 0);  // at the pause's very end: after it
    SetTimer(window, 1, 10, nullptr);
    Sleep(1000);
    // The backend is asked for the whole pause in one piece, not in parts cut at each input.
    EXPECT_EQ(backend.sleeps, (std::vector<std::uint32_t>{1000}));
    EXPECT_EQ(LogicalNow(), 1000u);

    std::vector<Taken> taken;
    MSG m;
    for (int i = 0; i < 4 && GetMessageW(&m, nullptr, 0, 0); ++i) {
        taken.push_back({m.message, m.time, m.pt.x});
    }
    EXPECT_EQ(taken, (std::vector<Taken>{{WM_LBUTTONDOWN, 5, 3},
                                         {WM_LBUTTONUP, 999, 3},
                                         {WM_TIMER, 1000, 0},
                                         {WM_KEYDOWN, 1000, 0}}));
    EXPECT_EQ(LogicalNow(), 1000u);
}

// With no timer and no scripted input the backend is told once that nothing can come, and the wait
// returns false instead of going on.
TEST_F(PlatformQueue, StarvedBackendEndsTheLoop) {
    FakeBackend backend;
    MSG m;
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(backend.starvedCount, 1);
}

TEST_F(PlatformQueue, MisuseIsHarmless) {
    // A handle value that belongs to no window made here.
    const HWND stale(12345);
    MSG m;
    EXPECT_FALSE(GetMessageW(nullptr, nullptr, 0, 0));
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
    EXPECT_EQ(SetTimer(stale, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(window, 99));
    PostInput(stale, WM_KEYDOWN, VK_UP, 0);
    m.hwnd = stale;
    m.message = WM_PAINT;
    EXPECT_EQ(DispatchMessageW(&m), 0);
    // None of the refused calls above may have left a message, tick or paint behind.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
