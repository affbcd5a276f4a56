// The timers of play: starting and stopping them as a group, the one-tick drop per stopped
// timer, the full purge and the rotating ids.
#include "app/game_timers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "app/game_state.h"
#include "app/win_main.h"
#include "app/window_proc.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "support/game_window.h"

namespace {

// Takes every waiting message of the main window, in queue order.
std::vector<MSG> TakeWaiting() {
    std::vector<MSG> taken;
    MSG message;
    while (PeekMessageW(&message, game.hwndMain, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            DispatchMessageW(&message);  // validates the window
        } else {
            taken.push_back(message);
        }
    }
    return taken;
}

// Moves the clock on by this much and lets the timers that fell due queue their ticks.
void LetTicksQueue(std::uint64_t ms) {
    AdvanceClockTo(LogicalNow() + ms);
    MSG peeked;
    PeekMessageW(&peeked, game.hwndMain, WM_TIMER, WM_TIMER, PM_NOREMOVE);
}

// Starts these timers with a 1 ms period and lets each queue one tick, in this order.
void QueueOneTickEach(const std::vector<unsigned>& ids) {
    for (unsigned id : ids) {
        SetTimer(game.hwndMain, id, 1, nullptr);
    }
    LetTicksQueue(1);
}

using GameTimersTest = GameWindowTest;

// When the first tick of each timer of play arrives after SetGameTimers(on) at time 0.
TEST_F(GameTimersTest, OnStartsStepTurnAndContactAtThePeriodsOfEnemyInterval) {
    struct Case {
        std::uint16_t enemyInterval;
        std::uint64_t stepAt, turnAt;
    };
    for (const Case& c : {Case{11, 11, 110}, Case{3, 3, 30}}) {
        SCOPED_TRACE(c.enemyInterval);
        SetUp();
        game.enemyInterval = c.enemyInterval;
        game.enemyTimerId = 1007;
        game.turnTimerId = 2007;
        SetGameTimers(1);
        EXPECT_FALSE(Running(game.fuseTimerId));  // only a burning bomb starts it
        std::vector<std::uint64_t> firstTick(3, 0);
        const unsigned ids[] = {1007, 2007, TIMER_CONTACT};
        for (std::uint64_t now = 1; now <= 200; ++now) {
            AdvanceClockTo(now);
            for (const MSG& m : TakeWaiting()) {
                for (int i = 0; i < 3; ++i) {
                    if (m.message == WM_TIMER && m.wParam == ids[i] && firstTick[i] == 0) {
                        firstTick[i] = now;
                    }
                }
            }
        }
        EXPECT_EQ(firstTick, (std::vector<std::uint64_t>{c.stepAt, c.turnAt, 25}));
        EXPECT_FALSE(Running(1000));
        EXPECT_FALSE(Running(2000));
    }
}

TEST_F(GameTimersTest, OnlyTheLowByteOfTheFlagCounts) {
    SetGameTimers(0x100);  // off
    EXPECT_FALSE(Running(TIMER_CONTACT));
    SetGameTimers(0x101);
    EXPECT_TRUE(Running(TIMER_CONTACT));
    EXPECT_TRUE(Running(game.enemyTimerId));
    SetGameTimers(0x200);
    EXPECT_FALSE(Running(TIMER_CONTACT));
    EXPECT_FALSE(Running(game.enemyTimerId));
}

TEST_F(GameTimersTest, OffStopsTheTimersOfPlayButNotTheWalkOrMarkerTimers) {
    game.fuseTimerId = 305;
    game.enemyTimerId = 1005;
    game.turnTimerId = 2005;
    const unsigned stopped[] = {305, 1005, 2005, TIMER_CONTACT};
    const unsigned kept[] = {TIMER_MOVE_UP,   TIMER_MOVE_DOWN,    TIMER_MOVE_RIGHT,
                             TIMER_MOVE_LEFT, TIMER_KILL_MARKERS, 300};  // 300: an old fuse id
    for (unsigned id : stopped) {
        SetTimer(game.hwndMain, id, 125, nullptr);
    }
    for (unsigned id : kept) {
        SetTimer(game.hwndMain, id, 20, nullptr);
    }
    SetGameTimers(0);
    for (unsigned id : stopped) {
        EXPECT_FALSE(Running(id)) << "timer " << id;
    }
    for (unsigned id : kept) {
        EXPECT_TRUE(Running(id)) << "timer " << id;
    }
}

TEST_F(GameTimersTest, OffDropsOneWaitingTickPerStoppedTimerWhateverItsTimer) {
    struct Case {
        std::vector<unsigned> waiting;  // ticks queued, oldest first
        int left;
    };
    const Case cases[] = {
        {{}, 0},
        {{TIMER_MOVE_UP, TIMER_KILL_MARKERS}, 0},
        {{TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT, TIMER_MOVE_LEFT}, 0},
        {{TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT, TIMER_MOVE_LEFT, TIMER_KILL_MARKERS,
          77},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting.size());
        SetUp();
        QueueOneTickEach(c.waiting);
        for (unsigned id : c.waiting) {
            KillTimer(game.hwndMain, id);  // their waiting ticks stay
        }
        SetGameTimers(0);
        EXPECT_EQ(TakeWaitingOfKind(WM_TIMER), c.left);
    }
}

// After a pause nobody has looked at the queue, so the timers that fell due queue their ticks
// at the first drop. Each timer is stopped before its drop: the fuse, stopped first, queues
// none; the others queue theirs, oldest first, and the four drops leave the last one.
TEST_F(GameTimersTest, OffAfterAPauseStopsEachTimerBeforeItsDrop) {
    SetGameTimers(1);                                         // step 11, contact 25, turn 110
    SetTimer(game.hwndMain, game.fuseTimerId, 125, nullptr);  // a burning bomb
    SetTimer(game.hwndMain, TIMER_MOVE_UP, 20, nullptr);
    SetTimer(game.hwndMain, TIMER_MOVE_DOWN, 20, nullptr);
    Sleep(200);
    SetGameTimers(0);  // drops step, up, down and contact
    std::vector<WPARAM> left;
    for (const MSG& m : TakeWaiting()) {
        left.push_back(m.wParam);
    }
    EXPECT_EQ(left, std::vector<WPARAM>{game.turnTimerId});
}

TEST_F(GameTimersTest, OffLeavesTheTicksOfOtherWindowsAndOtherMessages) {
    const HWND other = CreateWindowExW(0, kWindowClassName, L"other", 0, 0, 0, 0, 0, nullptr,
                                       nullptr, game.hInst, nullptr);
    SetTimer(other, 9, 1, nullptr);
    AdvanceClockTo(1);
    PostMessageW(game.hwndMain, WM_ENEMY_STEP, 0, 0);
    SetGameTimers(0);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, other, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(PeekMessageW(&message, game.hwndMain, WM_ENEMY_STEP, WM_ENEMY_STEP, PM_REMOVE));
}

TEST_F(GameTimersTest, ThePurgeTakesEveryTickAndEnemyStepAndNothingElse) {
    QueueOneTickEach({TIMER_MOVE_UP, TIMER_CONTACT, 1000, 2000, 300, TIMER_KILL_MARKERS});
    for (unsigned id : {TIMER_MOVE_UP, TIMER_CONTACT, 1000u, 2000u, 300u, TIMER_KILL_MARKERS}) {
        KillTimer(game.hwndMain, id);
    }
    PostMessageW(game.hwndMain, WM_ENEMY_STEP, 0, 0);
    PostMessageW(game.hwndMain, WM_USER + 7, 0, 0);
    PostMessageW(game.hwndMain, WM_ENEMY_STEP, 0, 0);
    PostInput(game.hwndMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PurgeQueuedTicks();
    const std::vector<MSG> left = TakeWaiting();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].message, WM_USER + 7);
    EXPECT_EQ(left[1].message, WM_LBUTTONDOWN);
}

TEST_F(GameTimersTest, LifeLossesAdvanceTheIdsWithoutWrapping) {
    struct Case {
        int losses;
        std::uint16_t fuse, enemy, turn;
    };
    for (const Case& c :
         {Case{1, 301, 1001, 2001}, Case{100, 400, 1100, 2100}, Case{150, 450, 1150, 2150}}) {
        game = GameState{};
        for (int i = 0; i < c.losses; ++i) {
            AdvanceTimerIds();
        }
        EXPECT_EQ(game.fuseTimerId, c.fuse) << c.losses;
        EXPECT_EQ(game.enemyTimerId, c.enemy) << c.losses;
        EXPECT_EQ(game.turnTimerId, c.turn) << c.losses;
    }
}

TEST_F(GameTimersTest, ABlastHitWrapsEachIdPastItsTopToItsBottom) {
    struct Case {
        std::uint16_t fuse, enemy, turn;  // before
        std::uint16_t wrappedFuse, wrappedEnemy, wrappedTurn;
    };
    const Case cases[] = {
        {300, 1000, 2000, 301, 1001, 2001},
        {399, 1099, 2099, 400, 1100, 2100},
        {400, 1100, 2100, 300, 1000, 2000},
        {450, 1150, 2150, 300, 1000, 2000},  // after many losses by contact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuse);
        game.fuseTimerId = c.fuse;
        game.enemyTimerId = c.enemy;
        game.turnTimerId = c.turn;
        AdvanceAndWrapTimerIds();
        EXPECT_EQ(game.fuseTimerId, c.wrappedFuse);
        EXPECT_EQ(game.enemyTimerId, c.wrappedEnemy);
        EXPECT_EQ(game.turnTimerId, c.wrappedTurn);
    }
    // A blast death: the wrap, then the life loss's own step.
    game.fuseTimerId = 450;
    game.enemyTimerId = 1150;
    game.turnTimerId = 2150;
    AdvanceAndWrapTimerIds();
    AdvanceTimerIds();
    EXPECT_EQ(game.fuseTimerId, 301);
    EXPECT_EQ(game.enemyTimerId, 1001);
    EXPECT_EQ(game.turnTimerId, 2001);
}

// Ticks of the ended round still waiting behind four walk ticks survive the stop; only the
// new ids keep them from stepping the enemies of the next round.
TEST_F(GameTimersTest, ALateTickOfAnEndedRoundStepsNoEnemy) {
    for (bool idsAdvance : {true, false}) {
        SCOPED_TRACE(idsAdvance);
        SetUp();
        QueueOneTickEach({TIMER_MOVE_UP, TIMER_MOVE_DOWN, TIMER_MOVE_RIGHT, TIMER_MOVE_LEFT});
        SetGameTimers(1);
        LetTicksQueue(11);

        SetGameTimers(0);  // the life loss
        if (idsAdvance) {
            AdvanceTimerIds();
        }
        SetGameTimers(1);  // the next round

        int steps = 0;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            steps += message.message == WM_ENEMY_STEP;
            DispatchMessageW(&message);
        }
        EXPECT_EQ(steps, idsAdvance ? 0 : 1);
    }
}

}  // namespace
