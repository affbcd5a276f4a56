// The enemy timers as the window procedure runs them: each step tick posts one step message,
// each step message moves the level's slots in their rotation, and each turn tick re-draws one
// turn mode from the platform's random numbers and counts the elapsed time.
#include "enemies/enemy_schedule.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/window_proc.h"
#include "board/level.h"
#include "flow/contact.h"
#include "flow/hud.h"
#include "gfx/sprites.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "support/game_window.h"

namespace {

using Screen = std::vector<std::uint32_t>;

// Pillars only; the five slots on row 4, where each can step either way.
const std::vector<std::string> kOpenBoard = {
    "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "0.1.2.3.4..",
    ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
    "...........", ".#.#.#.#.#.", "..........D",
};

class EnemyScheduleTest : public GameWindowTest {
 protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        LoadBoardFixture(kOpenBoard);
    }

    // A tick of the enemy-step timer, then the step message it posted.
    void StepTick() {
        MainWndProc(game.hwndMain, WM_TIMER, game.enemyTimerId, 0);
        DispatchReady();
    }
    void TurnTick() { MainWndProc(game.hwndMain, WM_TIMER, game.turnTimerId, 0); }
};

TEST_F(EnemyScheduleTest, EachStepMessageMovesTheLevelsSlotsInTheirRotation) {
    struct Case {
        int level;
        std::vector<std::vector<int>> stepped;  // the slots each message moves
    };
    const Case cases[] = {
        {1, {{0}, {1}, {2}, {0}, {1}}},
        {2, {{0}, {1}, {2, 3}, {0}, {1}}},
        {3, {{0, 4}, {1, 4}, {2, 3, 4}, {0, 4}, {1, 4}}},
    };
    const std::int16_t phases[] = {2, 3, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetUp();
        game.level = c.level;
        for (std::size_t message = 0; message < c.stepped.size(); ++message) {
            SCOPED_TRACE("message " + std::to_string(message + 1));
            int counts[kEnemySlots];
            std::copy(std::begin(game.enemyStepCount), std::end(game.enemyStepCount), counts);
            StepTick();
            std::vector<int> stepped;
            for (int slot = 0; slot < kEnemySlots; ++slot) {
                if (game.enemyStepCount[slot] != counts[slot]) {
                    stepped.push_back(slot);
                }
            }
            EXPECT_EQ(stepped, c.stepped[message]);
            EXPECT_EQ(game.enemyPhase, phases[message]);
        }
    }
}

// Slots 2, 3 and 4 in a chain: each stands where the one before it steps to, so each one's
// floor copy erases the one drawn before it; another order leaves another picture.
TEST_F(EnemyScheduleTest, OnLevelThreeTheThirdMessageStepsSlotsTwoThreeAndFourInThatOrder) {
    game.level = 3;
    game.enemyPhase = 3;
    struct Placed {
        int x, y, vertical, sense;
    };
    const Placed placed[] = {{78, 80, 0, 1}, {80, 80, 1, 0}, {80, 82, 1, 0}};  // slots 2, 3, 4
    for (int i = 0; i < 3; ++i) {
        game.enemyX[2 + i] = placed[i].x;
        game.enemyY[2 + i] = placed[i].y;
        game.enemyVertical[2 + i] = placed[i].vertical;
        game.enemySense[2 + i] = placed[i].sense;
        game.enemyStepCount[2 + i] = 1;  // no turn by count
    }
    Screen expected = CaptureScreen();
    StepTick();
    // Slot 2 right onto (80, 80), slot 3 down onto (80, 82), slot 4 down onto (80, 84).
    const int draws[][3] = {{IDB_FLOOR, 78, 80}, {IDB_ENEMY, 80, 80}, {IDB_FLOOR, 80, 80},
                            {IDB_ENEMY, 80, 82}, {IDB_FLOOR, 80, 82}, {IDB_ENEMY, 80, 84}};
    for (const auto& draw : draws) {
        DrawSpriteOver(expected, draw[0], draw[1], draw[2]);
    }
    EXPECT_TRUE(CaptureScreen() == expected);
    EXPECT_EQ(game.enemyPhase, 1);
}

// Only the tick of the current step-timer id posts a step; the step waits for its message.
TEST_F(EnemyScheduleTest, TheStepRunsWhenItsMessageIsDispatchedNotAtTheTick) {
    MainWndProc(game.hwndMain, WM_TIMER, game.enemyTimerId + 1, 0);
    EXPECT_EQ(TakeWaitingOfKind(WM_ENEMY_STEP), 0);
    MainWndProc(game.hwndMain, WM_TIMER, game.enemyTimerId, 0);
    EXPECT_EQ(game.enemyStepCount[0], 0);
    EXPECT_EQ(game.enemyPhase, 1);
    DispatchReady();
    EXPECT_EQ(game.enemyStepCount[0], 1);
    EXPECT_EQ(game.enemyPhase, 2);
}

std::uint32_t levelDraws = 0;
std::uint32_t CountedLevelDraw() {
    ++levelDraws;
    return 0;
}

// Each turn tick takes one number of the platform's sequence, not the level generation's
// seam, and keeps its lowest bit as the turn mode of slot 0, 1, 2, 0, ...
TEST_F(EnemyScheduleTest, EachTurnTickDrawsOneTurnModeFromThePlatformsRandom) {
    constexpr int kTicks = 30;
    SeedRandom(2024);
    std::vector<int> bits(kTicks);
    for (int& bit : bits) {
        bit = static_cast<int>(Random() & 1);
    }
    ASSERT_NE(std::count(bits.begin(), bits.end(), 0), 0);
    ASSERT_NE(std::count(bits.begin(), bits.end(), 1), 0);
    SeedRandom(2024);
    levelDraws = 0;
    gLevelRandom = CountedLevelDraw;
    game.titleDrawn = 0;  // no panel
    for (int tick = 0; tick < kTicks; ++tick) {
        SCOPED_TRACE(tick);
        int modes[kEnemySlots];
        std::copy(std::begin(game.enemyTurnMode), std::end(game.enemyTurnMode), modes);
        modes[tick % 3] = bits[tick];
        TurnTick();
        EXPECT_EQ(std::vector<int>(std::begin(game.enemyTurnMode), std::end(game.enemyTurnMode)),
                  std::vector<int>(std::begin(modes), std::end(modes)));
        EXPECT_EQ(game.turnIndex, (tick + 1) % 3);
    }
    gLevelRandom = Random;
    EXPECT_EQ(levelDraws, 0u);
    EXPECT_EQ(game.enemyTurnMode[3], 0);
    EXPECT_EQ(game.enemyTurnMode[4], 1);
}

// The time cell of the panel, where DrawHud writes the elapsed time.
Screen TimeCell() {
    const Screen screen = CaptureScreen();
    Screen cell;
    for (int y = 262; y < 274; ++y) {
        for (int x = 190; x < 220; ++x) {
            cell.push_back(screen[y * kClientWidth + x]);
        }
    }
    return cell;
}

// What the panel's time cell shows once DrawHud has drawn this elapsed time.
Screen TimeCellShowing(std::int16_t elapsed) {
    const GameState saved = game;
    game.elapsedTime = elapsed;
    DrawHud();
    Screen cell = TimeCell();
    game = saved;
    return cell;
}

TEST_F(EnemyScheduleTest, TheNinthTurnTickDrawsThePanelThenCountsOneUnitOfTime) {
    ASSERT_NE(SystemFont(), nullptr) << "no fonts compiled in";
    game.elapsedTime = 5;
    const Screen untouched = TimeCell();
    for (int tick = 1; tick <= 8; ++tick) {
        TurnTick();
        EXPECT_EQ(game.timeSubTicks, tick);
    }
    EXPECT_EQ(game.elapsedTime, 5);
    EXPECT_TRUE(TimeCell() == untouched) << "the panel was drawn before the ninth tick";
    TurnTick();
    EXPECT_EQ(game.timeSubTicks, 0);
    EXPECT_EQ(game.elapsedTime, 6);
    EXPECT_TRUE(TimeCell() == TimeCellShowing(5)) << "the panel shows the time before the tick";
    ASSERT_FALSE(TimeCellShowing(5) == TimeCellShowing(6));
}

// The panel's limit sees the time before the increment: 249 becomes 250 without a time over.
TEST_F(EnemyScheduleTest, TheTimeLimitSeesTheTimeBeforeTheTicksUnit) {
    game.elapsedTime = 249;
    game.timeSubTicks = 8;
    TurnTick();
    EXPECT_EQ(game.elapsedTime, 250);
    EXPECT_EQ(game.timeOver, 0);
    EXPECT_EQ(game.lives, 3);
}

// Before the title picture has been drawn the ticks count on past 9; the first tick after it
// counts the time.
TEST_F(EnemyScheduleTest, BeforeTheTitleWasDrawnTheTicksCountOnPastNine) {
    game.titleDrawn = 0;
    for (int tick = 0; tick < 20; ++tick) {
        TurnTick();
    }
    EXPECT_EQ(game.timeSubTicks, 20);
    EXPECT_EQ(game.elapsedTime, 0);
    game.titleDrawn = 1;
    TurnTick();
    EXPECT_EQ(game.timeSubTicks, 0);
    EXPECT_EQ(game.elapsedTime, 1);
}

// A life lost, with lives left or the last one, resets none of the rotation, the turn ticks'
// state or the enemies' axes, senses and counts.
TEST_F(EnemyScheduleTest, ALifeLossOrAGameOverKeepsTheRotationAndTheEnemiesWays) {
    for (std::int16_t lives : {3, 1}) {
        SCOPED_TRACE(lives);
        SetUp();
        game.lives = lives;
        game.enemyPhase = 3;
        game.turnIndex = 2;
        game.timeSubTicks = 5;
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            game.enemyVertical[slot] = slot % 2;
            game.enemySense[slot] = 1 - slot % 2;
            game.enemyLastSense[slot] = 1;
            game.enemyStepCount[slot] = 100 + slot;
        }
        const GameState before = game;
        CheckContact(1);
        EXPECT_EQ(game.lives, lives == 1 ? 3 : lives - 1);  // the loss did happen
        EXPECT_EQ(game.enemyPhase, 3);
        EXPECT_EQ(game.turnIndex, 2);
        EXPECT_EQ(game.timeSubTicks, 5);
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            EXPECT_EQ(game.enemyVertical[slot], before.enemyVertical[slot]);
            EXPECT_EQ(game.enemySense[slot], before.enemySense[slot]);
            EXPECT_EQ(game.enemyLastSense[slot], before.enemyLastSense[slot]);
            EXPECT_EQ(game.enemyStepCount[slot], before.enemyStepCount[slot]);
        }
    }
}

}  // namespace
