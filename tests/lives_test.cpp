// Lives, rounds and levels: what every way out of a round leaves in the counters, what the
// pauses of a restart, a game over, a time over and a completed level show, the contact
// distance and the slots it looks at, the level-complete test and the continue prompt's answers.
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "app/window_proc.h"
#include "board/board_model.h"
#include "flow/screens.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "support/game_window.h"
#include "support/pause_watcher.h"

namespace {

using Screen = std::vector<std::uint32_t>;

enum class Path {
    Contact,        // the contact tick finds enemy 0 on the player, a bomb burning
    Blast,          // the player's own bomb goes off under the player
    TimeOver,       // the panel redraw that shows 250
    LevelComplete,  // the panel redraw with the player on the uncovered door
    Yes,            // YES on the continue prompt
};

// What a game holds before the path is taken.
struct Before {
    std::int16_t score;
    std::int16_t elapsedTime;
    std::int16_t lives;
    int level;
    std::uint16_t enemyInterval;
    std::uint16_t fuseTimerId, enemyTimerId, turnTimerId;
};

struct Counters {
    std::int16_t score;
    std::int16_t elapsedTime;
    std::int16_t lives;
    int level;
    std::uint16_t enemyInterval;
    int playerDying;
    int gameOver;
    std::int16_t screenState;
    std::uint16_t fuseTimerId, enemyTimerId, turnTimerId;
    bool operator==(const Counters&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << "score " << c.score << ", time " << c.elapsedTime << ", lives " << c.lives
               << ", level " << c.level << ", interval " << c.enemyInterval << ", dying "
               << c.playerDying << ", gameOver " << c.gameOver << ", screen " << c.screenState
               << ", ids " << c.fuseTimerId << "/" << c.enemyTimerId << "/" << c.turnTimerId;
}

Counters ReadCounters() {
    return {game.score,         game.elapsedTime,  game.lives,      game.level,
            game.enemyInterval, game.playerDying,  game.gameOver,   game.screenState,
            game.fuseTimerId,   game.enemyTimerId, game.turnTimerId};
}

bool FontsCompiledIn() {
    return SystemFont() != nullptr;
}

// Dispatches one tick of timer id as the message loop would.
void Tick(unsigned id) {
    MainWndProc(game.hwndMain, WM_TIMER, id, 0);
}

// The turn tick that redraws the panel (every ninth).
void PanelTick() {
    game.timeSubTicks = 8;
    game.turnIndex = 0;
    Tick(game.turnTimerId);
}

void StandOnUncoveredDoor() {
    for (int slot = 0; slot < 3; ++slot) {
        game.enemyX[slot] = kDestroyedEnemyX;
    }
    game.doorRevealed = 1;
    game.doorX = 40;
    game.doorY = 0;
    game.playerX = 40;
    game.playerY = 0;
}

void TakePath(Path path) {
    switch (path) {
        case Path::Contact:
            HandleTap(110, 270);  // a bomb burning: its fuse ends with the round
            game.enemyX[0] = game.playerX + 15;
            game.enemyY[0] = game.playerY + 15;
            Tick(TIMER_CONTACT);
            break;
        case Path::Blast:
            HandleTap(110, 270);  // the bomb button
            game.fuseCount = 11;  // the tick that clears the explosion comes next
            Tick(game.fuseTimerId);
            break;
        case Path::TimeOver:
            PanelTick();
            break;
        case Path::LevelComplete:
            StandOnUncoveredDoor();
            PanelTick();
            break;
        case Path::Yes:
            game.screenState = kScreenContinue;
            HandleTap(80, 200);
            break;
    }
}

class LivesTest : public GameWindowTest {
 protected:
    // Start on the title, under the ids and speed given, with the counters given.
    void Play(const Before& b) {
        game.score = b.score;
        game.lives = b.lives;
        game.level = b.level;
        game.enemyInterval = b.enemyInterval;
        game.fuseTimerId = b.fuseTimerId;
        game.enemyTimerId = b.enemyTimerId;
        game.turnTimerId = b.turnTimerId;
        HandleTap(30, 245);
        // Set after Start, whose panel redraw would act on a time of 250 at once.
        game.elapsedTime = b.elapsedTime;
        backend.sleeps.clear();
        backend.atSleep.clear();
        backend.stateAtSleep.clear();
    }

    PauseWatcher backend;
};

TEST_F(LivesTest, EveryPathLeavesItsCounters) {
    constexpr std::int16_t kPlay = kScreenPlaying;
    constexpr std::int16_t kTitle = kScreenTitle;
    constexpr std::int16_t kPrompt = kScreenContinue;
    const std::vector<std::uint32_t> kRestart = {1000};
    const std::vector<std::uint32_t> kGameOver = {500, 1000};
    const std::vector<std::uint32_t> kTimeOver = {3000, 500, 1000};
    const std::vector<std::uint32_t> kPrompted = {2000, 100, 100, 100, 100, 100, 100};
    struct Case {
        Path path;
        Before before;
        Counters after;
        std::vector<std::uint32_t> sleeps;
    };
    const Case cases[] = {
        // A touch with lives left: a new round, score and time from 0, the ids one on.
        {Path::Contact,
         {500, 40, 3, 1, 11, 300, 1000, 2000},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 301, 1001, 2001},
         kRestart},
        {Path::Contact,
         {500, 40, 2, 2, 3, 305, 1005, 2005},
         {0, 0, 1, 2, 3, 0, 0, kPlay, 306, 1006, 2006},
         kRestart},
        // Past their tops by contact alone the ids go on counting.
        {Path::Contact,
         {500, 40, 3, 1, 11, 400, 1100, 2100},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 401, 1101, 2101},
         kRestart},
        // The last life: the title, three lives again, score and time kept; level 1 and the
        // first speed again only when above level 1.
        {Path::Contact,
         {500, 40, 1, 1, 11, 300, 1000, 2000},
         {500, 40, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kGameOver},
        {Path::Contact,
         {500, 40, 1, 2, 3, 300, 1000, 2000},
         {500, 40, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kGameOver},
        {Path::Contact,
         {500, 40, 1, 3, 3, 300, 1000, 2000},
         {500, 40, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kGameOver},
        {Path::Contact,
         {500, 40, 1, 1, 3, 300, 1000, 2000},
         {500, 40, 3, 1, 3, 1, 0, kTitle, 301, 1001, 2001},
         kGameOver},
        // A blast costs one life and moves the ids on twice, the first time wrapping.
        {Path::Blast,
         {500, 40, 3, 1, 11, 300, 1000, 2000},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 302, 1002, 2002},
         kRestart},
        {Path::Blast,
         {500, 40, 3, 1, 11, 399, 1099, 2099},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 401, 1101, 2101},
         kRestart},
        {Path::Blast,
         {500, 40, 3, 1, 11, 400, 1100, 2100},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 301, 1001, 2001},
         kRestart},
        {Path::Blast,
         {500, 40, 3, 1, 11, 450, 1150, 2150},
         {0, 0, 2, 1, 11, 0, 0, kPlay, 301, 1001, 2001},
         kRestart},
        {Path::Blast,
         {500, 40, 1, 2, 3, 300, 1000, 2000},
         {500, 40, 3, 1, 11, 1, 0, kTitle, 302, 1002, 2002},
         kGameOver},
        // Time over ends the game whatever lives are left; the turn tick then counts 1.
        {Path::TimeOver,
         {500, 250, 3, 1, 11, 300, 1000, 2000},
         {500, 1, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kTimeOver},
        {Path::TimeOver,
         {500, 250, 1, 1, 11, 300, 1000, 2000},
         {500, 1, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kTimeOver},
        {Path::TimeOver,
         {500, 250, 2, 3, 3, 300, 1000, 2000},
         {500, 1, 3, 1, 11, 1, 0, kTitle, 301, 1001, 2001},
         kTimeOver},
        // A completed level: score 0, three lives, the enemies at their fastest, the ids kept;
        // the turn tick that found it counts 1.
        {Path::LevelComplete,
         {500, 40, 2, 1, 11, 300, 1000, 2000},
         {0, 1, 3, 1, 3, 0, 0, kPrompt, 300, 1000, 2000},
         kPrompted},
        {Path::LevelComplete,
         {500, 40, 1, 3, 3, 301, 1001, 2001},
         {0, 1, 3, 3, 3, 0, 0, kPrompt, 301, 1001, 2001},
         kPrompted},
        // YES: the next level, at most 3, by way of the title.
        {Path::Yes,
         {0, 0, 3, 1, 3, 300, 1000, 2000},
         {0, 0, 3, 2, 3, 0, 0, kTitle, 300, 1000, 2000},
         {}},
        {Path::Yes,
         {0, 0, 3, 2, 3, 300, 1000, 2000},
         {0, 0, 3, 3, 3, 0, 0, kTitle, 300, 1000, 2000},
         {}},
        {Path::Yes,
         {0, 0, 3, 3, 3, 300, 1000, 2000},
         {0, 0, 3, 3, 3, 0, 0, kTitle, 300, 1000, 2000},
         {}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        SetUp();
        Play(c.before);
        TakePath(c.path);
        EXPECT_EQ(ReadCounters(), c.after);
        EXPECT_EQ(backend.sleeps, c.sleeps);
        EXPECT_EQ(game.onTitle, c.after.screenState == kScreenTitle ? 1 : 0);
        // The timers of play run again only in a new round, under the new ids.
        const bool playing = c.after.screenState == kScreenPlaying;
        EXPECT_EQ(Running(c.after.enemyTimerId), playing);
        EXPECT_EQ(Running(c.after.turnTimerId), playing);
        EXPECT_EQ(Running(TIMER_CONTACT), playing);
        EXPECT_FALSE(Running(c.after.fuseTimerId));
        if (c.after.enemyTimerId != c.before.enemyTimerId) {
            EXPECT_FALSE(Running(c.before.enemyTimerId));
            EXPECT_FALSE(Running(c.before.turnTimerId));
            EXPECT_FALSE(Running(c.before.fuseTimerId));
        }
        EXPECT_EQ(game.bombReady, 1);
    }
}

// The screen s with the text drawn on it as the game's message sequence draws it: centred,
// no background.
Screen WithText(Screen s, const wchar_t* text, int height, int width, int weight, const RECT& rect,
                std::uint32_t rgb) {
    Surface surface;
    surface.width = kClientWidth;
    surface.height = kClientHeight;
    surface.pixels = std::move(s);
    DrawSurfaceText(surface, *NearestFont(height, width, weight), text, rect, DT_CENTER, rgb);
    return surface.pixels;
}

// The screen s with picture id's (sx, sy, sw x sh) stretched onto (dx, dy, dw x dh), pixels
// off the screen cut off.
Screen WithPicture(Screen s, int id, int dx, int dy, int dw, int dh, int sw, int sh) {
    const BitmapResource* picture = FindBitmapResource(id);
    if (picture == nullptr) {
        ADD_FAILURE() << "picture " << id << " is not compiled into the program";
        return s;
    }
    for (int j = 0; j < dh && dy + j < kClientHeight; ++j) {
        for (int i = 0; i < dw && dx + i < kClientWidth; ++i) {
            s[(dy + j) * kClientWidth + dx + i] =
                picture->pixels[(j * sh / dh) * picture->width + i * sw / dw];
        }
    }
    return s;
}

bool RowsEqual(const Screen& a, const Screen& b, int top, int bottom) {
    return std::equal(a.begin() + top * kClientWidth, a.begin() + bottom * kClientWidth,
                      b.begin() + top * kClientWidth);
}

TEST_F(LivesTest, ARestartShowsTryAgainAndTheLifeNowBeginningOverTheBoardNotThePad) {
    ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
    struct Case {
        std::int16_t lives;  // before the touch
        const wchar_t* text;
    };
    for (const Case& c : {Case{3, L" LIFE 2"}, Case{2, L" LIFE 3"}}) {
        SCOPED_TRACE(c.lives);
        SetUp();
        Play({0, 0, c.lives, 1, 11, 300, 1000, 2000});
        Screen expected = CaptureScreen();
        std::fill(expected.begin(), expected.begin() + 260 * kClientWidth, 0u);
        expected = WithPicture(expected, IDB_TRY_AGAIN, 29, 70, 182, 62, 182, 62);
        expected = WithText(expected, c.text, 22, 12, 700, {0, 150, 240, 250}, 0xFFFF00);

        game.enemyX[1] = game.enemyX[2] = kDestroyedEnemyX;
        game.placements[kEnemyEntry + 1] = game.placements[kEnemyEntry + 2] = 0;

        TakePath(Path::Contact);

        ASSERT_EQ(backend.atSleep.size(), 1u);
        EXPECT_TRUE(backend.atSleep[0] == expected) << "the screen during the pause";
        // A new board, with every enemy of it back.
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            EXPECT_NE(game.enemyX[slot], kDestroyedEnemyX) << "slot " << slot;
            EXPECT_NE(game.placements[kEnemyEntry + slot], 0) << "slot " << slot;
        }
        // Then the new round: the game screen with the player in its corner.
        EXPECT_TRUE(ShowsSprite(CaptureScreen(), IDB_PLAYER, 0, 0));
        EXPECT_EQ(ScreenPixel(100, 260), 0x66FF66u);
    }
}

TEST_F(LivesTest, GameOverShowsItsTextOnTheBoardThenTheTitle) {
    ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
    const Screen title = CaptureScreen();
    Play({0, 0, 1, 1, 11, 300, 1000, 2000});
    const Screen expected =
        WithText(CaptureScreen(), L" GAME OVER", 25, 15, 800, {0, 150, 240, 250}, 0x0000FF);

    TakePath(Path::Contact);

    ASSERT_EQ(backend.atSleep.size(), 2u);
    EXPECT_TRUE(backend.atSleep[0] == expected) << "during the game over's own pause";
    EXPECT_TRUE(backend.atSleep[1] == expected) << "during the round start's pause";
    EXPECT_EQ(backend.stateAtSleep[0].gameOver, 0);
    EXPECT_EQ(backend.stateAtSleep[1].gameOver, 1);
    EXPECT_TRUE(CaptureScreen() == title);
}

TEST_F(LivesTest, TimeOverShowsItsTextThenTheGameEnds) {
    ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
    Play({0, 0, 3, 1, 11, 300, 1000, 2000});
    game.elapsedTime = 250;
    const Screen expected =
        WithText(CaptureScreen(), L" TIME OVER", 22, 12, 700, {0, 35, 240, 80}, 0xFF0000);

    TakePath(Path::TimeOver);

    ASSERT_EQ(backend.atSleep.size(), 3u);
    // The board with the message; the panel shows the time that ran out.
    EXPECT_TRUE(RowsEqual(backend.atSleep[0], expected, 0, 260));
    EXPECT_EQ(backend.stateAtSleep[0].lives, 3);
    EXPECT_EQ(backend.stateAtSleep[1].lives, 3);  // 0, then the life taken, then 3 again
    EXPECT_EQ(backend.stateAtSleep[1].elapsedTime, 0);
}

// Ticks of timers still running wait behind the turn tick that runs the time out, through its
// 3 s pause: with all four walk timers going (keys held), the markers of a kill showing and a
// bomb burning, nine of them, one more than the two stops of the timers of play take (one
// waiting tick each). The full purge after " GAME OVER" takes the rest: when the game over
// pauses, no tick of a timer that was stopped waits to come after it (the next look at the
// queue brings fresh ticks of the walks and the markers, which run on).
TEST_F(LivesTest, NoTickOfAStoppedTimerOutlivesTheGameOverOfATimeOver) {
    struct GameOverWatch : PauseWatcher {
        void SleepFor(std::uint32_t ms) override {
            MSG tick;
            while (ms == 500 &&
                   PeekMessageW(&tick, game.hwndMain, WM_TIMER, WM_TIMER, PM_REMOVE) != 0) {
                if (!TimerRunning(game.hwndMain, tick.wParam)) {
                    staleAtGameOver.push_back(static_cast<unsigned>(tick.wParam));
                }
            }
            PauseWatcher::SleepFor(ms);
        }
        std::vector<unsigned> staleAtGameOver;
    } watch;
    Play({0, 0, 3, 1, 11, 300, 1000, 2000});
    watch.sleeps.clear();
    game.elapsedTime = 250;
    // Alone on a board without bricks, free to walk every way.
    LoadBoardFixture({"...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
                      ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
                      "...........", ".#.#.#.#.#.", "..........D"});
    game.playerX = 40;
    game.playerY = 40;
    // Each key's up opens the key gate again for the next key's down.
    for (const auto& [down, up] : {std::pair{VK_LEFT, VK_UP}, std::pair{VK_UP, VK_RIGHT},
                                   std::pair{VK_RIGHT, VK_DOWN}, std::pair{VK_DOWN, VK_LEFT}}) {
        MainWndProc(game.hwndMain, WM_KEYDOWN, down, 0);
        if (down != VK_DOWN) {
            MainWndProc(game.hwndMain, WM_KEYUP, up, 0);
        }
    }
    SetTimer(game.hwndMain, TIMER_KILL_MARKERS, 1000, nullptr);  // as a blast that killed
    AdvanceClockTo(LogicalNow() + 900);
    HandleTap(110, 270);  // a bomb
    const unsigned timers[] = {TIMER_MOVE_UP,    TIMER_MOVE_DOWN,  TIMER_MOVE_RIGHT,
                               TIMER_MOVE_LEFT,  game.fuseTimerId, game.enemyTimerId,
                               game.turnTimerId, TIMER_CONTACT,    TIMER_KILL_MARKERS};
    for (unsigned id : timers) {
        ASSERT_TRUE(Running(id)) << id;
    }
    // A moment all of them are due at: each has its tick waiting, and the turn tick is taken.
    AdvanceClockTo(LogicalNow() + 200);
    MSG tick;
    ASSERT_TRUE(PeekMessageW(&tick, game.hwndMain, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    PanelTick();

    ASSERT_EQ(watch.sleeps, (std::vector<std::uint32_t>{3000, 500, 1000}));
    EXPECT_EQ(watch.staleAtGameOver, std::vector<unsigned>{});
    EXPECT_EQ(game.screenState, kScreenTitle);
}

TEST_F(LivesTest, ACompletedLevelShowsTheCongratulationThenTheZoomingPrompt) {
    Play({0, 0, 3, 1, 11, 300, 1000, 2000});

    TakePath(Path::LevelComplete);

    ASSERT_EQ(backend.atSleep.size(), 7u);
    EXPECT_TRUE(backend.atSleep[0] ==
                WithPicture(CaptureScreen(), IDB_CONGRATS, 0, 0, 240, 294, 244, 328))
        << "the congratulation picture";
    // The prompt's frames grow about (120, 150) over the outlined background, none erased;
    // each pause follows a frame.
    Screen expected = backend.atSleep[1];
    EXPECT_EQ(expected[120 * kClientWidth + 10], 0xA4A4FFu);  // the background's fill
    EXPECT_EQ(expected[0], 0x800040u);                        // its outline
    const int speeds[] = {9, 7, 5, 3, 3, 3};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expected = WithPicture(expected, IDB_CONTINUE, 100 - 20 * i, 125 - 25 * i, 40 + 40 * i,
                               50 + 50 * i, 240, 296);
        EXPECT_TRUE(backend.atSleep[i + 1] == expected);
        EXPECT_EQ(backend.stateAtSleep[i + 1].enemyInterval, speeds[i]);
    }
    EXPECT_TRUE(CaptureScreen() == expected);
}

TEST_F(LivesTest, AnEnemyTouchesWithinFifteenPixelsOnBothAxesInTheLevelsSlotsOnly) {
    struct Case {
        int level;
        int slot;
        int dx, dy;  // the enemy's offset from the player
        bool touches;
    };
    const Case cases[] = {
        {1, 0, 15, 15, true},  {1, 0, -15, -15, true}, {1, 0, 15, -15, true}, {1, 0, 0, 0, true},
        {1, 0, 16, 0, false},  {1, 0, 0, 16, false},   {1, 0, -16, 0, false}, {1, 0, 0, -16, false},
        {1, 0, 16, 16, false}, {1, 2, 10, 0, true},    {1, 3, 0, 0, false},   {1, 4, 0, 0, false},
        {2, 3, 0, 0, true},    {2, 4, 0, 0, false},    {3, 4, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " slot " << c.slot << " at "
                                        << c.dx << ", " << c.dy);
        SetUp();
        Play({0, 0, 3, c.level, 11, 300, 1000, 2000});
        game.playerX = 100;
        game.playerY = 100;
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            game.enemyX[slot] = kDestroyedEnemyX;
        }
        game.enemyX[c.slot] = 100 + c.dx;
        game.enemyY[c.slot] = 100 + c.dy;
        Tick(TIMER_CONTACT);
        EXPECT_EQ(game.lives, c.touches ? 2 : 3);
    }
}

TEST_F(LivesTest, TheContactTickKeepsTheUncoveredDoorDrawn) {
    for (int revealed : {0, 1}) {
        SCOPED_TRACE(revealed);
        SetUp();
        Play({0, 0, 3, 1, 11, 300, 1000, 2000});
        game.doorRevealed = revealed;
        const PixelPos door = TilePixel(game.placements[kDoorEntry]);
        BlitSprite(IDB_ENEMY, door.x, door.y, 20, 20);  // an enemy walked over it
        Tick(TIMER_CONTACT);
        EXPECT_EQ(ShowsSprite(CaptureScreen(), IDB_DOOR, door.x, door.y), revealed == 1);
    }
}

TEST_F(LivesTest, ALevelIsCompleteOnlyWithItsThreeSlotsDestroyedAndThePlayerOnTheUncoveredDoor) {
    struct Case {
        const char* what;
        int level;
        void (*change)();
        bool complete;
    };
    const Case cases[] = {
        {"all hold", 1, [] {}, true},
        {"slot 0 alive", 1, [] { game.enemyX[0] = 160; }, false},
        {"slot 1 alive", 1, [] { game.enemyX[1] = 160; }, false},
        {"slot 2 alive", 1, [] { game.enemyX[2] = 160; }, false},
        {"door still covered", 1, [] { game.doorRevealed = 0; }, false},
        {"one step right of the door", 1, [] { game.playerX += 2; }, false},
        {"one step below the door", 1, [] { game.playerY += 2; }, false},
        {"slot 3 alive on level 2", 2, [] { game.enemyX[3] = 160; }, true},
        {"slots 3 and 4 alive on level 3", 3,
         [] {
             game.enemyX[3] = 160;
             game.enemyX[4] = 180;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Play({0, 0, 3, c.level, 11, 300, 1000, 2000});
        StandOnUncoveredDoor();
        game.enemyY[3] = game.enemyY[4] = 200;  // alive ones far from the player
        c.change();
        // Not before the panel is redrawn: a turn tick short of the ninth does nothing.
        game.timeSubTicks = 0;
        Tick(game.turnTimerId);
        EXPECT_EQ(game.screenState, kScreenPlaying);
        PanelTick();
        EXPECT_EQ(game.screenState, c.complete ? kScreenContinue : kScreenPlaying);
    }
}

TEST_F(LivesTest, TheContinuePromptAnswersAtTheirInclusiveBounds) {
    enum Answer { None, Yes, No };
    struct Case {
        int x, y;
        Answer answer;
    };
    const Case cases[] =
        {
            {62, 190, Yes},   {102, 215, Yes},  {61, 200, None},  {103, 200, None},
            {80, 189, None},  {80, 216, None},  {135, 171, No},   {192, 213, No},
            {134, 190, None}, {193, 190, None}, {160, 170, None}, {160, 214, None},
            {140, 270, None},  // the quit button's place on the game screen
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetUp();
        Play({0, 0, 3, 1, 11, 300, 1000, 2000});
        StandOnUncoveredDoor();
        PanelTick();
        ASSERT_EQ(game.screenState, kScreenContinue);
        HandleTap(c.x, c.y);
        EXPECT_EQ(game.level, c.answer == Yes ? 2 : 1);
        EXPECT_EQ(game.screenState, c.answer == Yes ? kScreenTitle : kScreenContinue);
        // NO asks the window procedure to end the program; the window stays until then.
        EXPECT_EQ(TakeWaitingOfKind(WM_DESTROY), c.answer == No ? 1 : 0);
        EXPECT_TRUE(IsWindow(game.hwndMain));
    }
}

// Found by a repaint, the completed level runs its whole sequence inside the paint, whose last
// renderer then draws the bricks over the finished prompt; no turn tick adds a time unit.
TEST_F(LivesTest, ACompletionFoundByARepaintLeavesTheBricksOverThePrompt) {
    Play({0, 0, 3, 1, 11, 300, 1000, 2000});
    game.elapsedTime = 40;
    StandOnUncoveredDoor();
    InvalidateRect(game.hwndMain, nullptr, TRUE);
    DispatchReady();
    EXPECT_EQ(game.screenState, kScreenContinue);
    EXPECT_EQ(game.elapsedTime, 0);
    const Screen shown = CaptureScreen();
    int brick = 0;
    while (game.placements[brick] % 11 == 0 || brick == kDoorEntry) {
        ++brick;  // one away from the column-ten rule, and not the door
    }
    const PixelPos at = TilePixel(game.placements[brick]);
    EXPECT_TRUE(ShowsSprite(shown, IDB_BRICK, at.x, at.y));
    EXPECT_FALSE(ShowsSprite(shown, IDB_PLAYER, 0, 0));
}

}  // namespace
