// Taps: every screen's regions at their edges, the Start and quit sequences, the help pages,
// the About dialog and Exit.
#include "flow/screens.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "app/win_main.h"
#include "app/window_proc.h"
#include "gfx/sprites.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "platform/window_table.h"
#include "support/about_watcher.h"
#include "support/fake_backend.h"
#include "support/game_window.h"
#include "support/pause_watcher.h"

namespace {

using Screen = std::vector<std::uint32_t>;

// Drives the game by calling HandleTap and MainWndProc directly, or by queueing taps on a
// FakeBackend and running the message loop, then checks the shared game state, the running timers
// and the captured pixels. The fixture provides a live game window; tests with several cases call
// SetUp again so that each starts afresh. PauseWatcher keeps the screen as it was at each sleep,
// which is how the texts of the Start pause can be seen after HandleTap has returned. Checks of
// text need a compiled font, which this function reports.
bool FontsCompiledIn() {
    return SystemFont() != nullptr;
}

// The rows of the screen holding at least one pixel of exactly this colour.
std::vector<int> RowsWithColour(const Screen& screen, std::uint32_t rgb) {
    // Filled from the top down, so front() is the highest row with the colour and back() the
    // lowest.
    std::vector<int> rows;
    for (int y = 0; y < kClientHeight; ++y) {
        const auto row = screen.begin() + y * kClientWidth;
        if (std::find(row, row + kClientWidth, rgb) != row + kClientWidth) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Compares full rows from top up to but not including bottom: 150, 250 covers rows 150 to 249.
bool RowsEqual(const Screen& a, const Screen& b, int top, int bottom) {
    return std::equal(a.begin() + top * kClientWidth, a.begin() + bottom * kClientWidth,
                      b.begin() + top * kClientWidth);
}

class ScreensTest : public GameWindowTest {
 protected:
    // Puts the game into a state without drawing it or starting timers. onTitle is 0 only for the
    // playing and continue screens, so the help pages count as title screens.
    void Show(std::int16_t state) {
        game.screenState = state;
        game.onTitle = state == kScreenPlaying || state == kScreenContinue ? 0 : 1;
    }
};

// Every region's edges are pressed in tap_regions_test.cpp; here the places of the other
// screens' buttons, which do nothing on this one.
TEST_F(ScreensTest, TheOtherScreensButtonsDoNothingHere) {
    struct Case {
        std::int16_t state;
        int x, y;
    };
    const Case cases[] = {
        {kScreenTitle, 120, 250},     // between the buttons
        {kScreenTitle, 140, 270},     // the quit button
        {kScreenHelp1, 30, 245},      // Start
        {kScreenHelp1, 15, 270},      // page 2's back arrow
        {kScreenHelp1, 100, 220},     // page 2's OK
        {kScreenHelp2, 215, 260},     // page 1's forward arrow
        {kScreenHelp2, 200, 240},     // Exit
        {kScreenPlaying, 30, 245},    // Start
        {kScreenPlaying, 200, 240},   // Exit
        {kScreenPlaying, 80, 200},    // YES
        {kScreenContinue, 140, 270},  // the quit button
        {kScreenContinue, 30, 245},   // Start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " tap " << c.x << ", " << c.y);
        SetUp();
        Show(c.state);
        // Cleared so that any redraw of the title would show up below.
        game.titleDrawn = 0;
        HandleTap(c.x, c.y);
        // Each check rules out one button's effect: a lost window would mean Exit, a changed state
        // a page turn, Start or quit, a drawn title a return to it, and a running contact timer
        // Start, since Show starts none.
        EXPECT_TRUE(IsWindow(game.hwndMain));
        EXPECT_EQ(game.screenState, c.state);
        EXPECT_EQ(game.titleDrawn, 0);
        EXPECT_EQ(TakeWaitingOfKind(WM_DESTROY), 0);
        EXPECT_EQ(Running(TIMER_CONTACT), false);
    }
}

TEST_F(ScreensTest, ExitEndsTheProgram) {
    FakeBackend backend;
    // Queued before WinMain is called, because WinMain does not return until the game ends.
    backend.TapAt(10, 200, 240);
    // The fixture has already made a window; platform and game state are both reset so that
    // WinMain sets up its own from nothing.
    ResetPlatform();
    game = GameState{};
    EXPECT_EQ(WinMain(HINSTANCE(1), nullptr, nullptr, 0), 0);
    EXPECT_FALSE(IsWindow(game.hwndMain));
    EXPECT_EQ(backend.starvedCount, 0);  // ended by Exit, not for want of input
}

TEST_F(ScreensTest, KeysDoNothingOnTheMenuScreens) {
    for (std::int16_t state : {kScreenTitle, kScreenHelp1, kScreenHelp2}) {
        Show(state);
        // Return is among the keys, so it must not act as a press of Start or OK either.
        for (UINT key : {VK_LEFT, VK_UP, VK_DOWN, VK_RIGHT, VK_RETURN}) {
            MainWndProc(game.hwndMain, WM_KEYDOWN, key, 0);
            MainWndProc(game.hwndMain, WM_KEYUP, key, 0);
            EXPECT_EQ(game.screenState, state) << "key " << key;
        }
    }
    EXPECT_TRUE(IsWindow(game.hwndMain));
}

TEST_F(ScreensTest, StartPausesOnLifeAndLevelThenPlaysTheBoardInPlace) {
    PauseWatcher backend;
    // Every field gets a value that differs from a fresh game, so that the checks below can tell
    // what Start resets (dying, game over, position) from what it leaves alone (score, time,
    // lives).
    game.score = 700;
    game.elapsedTime = 42;
    game.lives = 2;
    game.playerDying = 1;
    game.gameOver = 1;
    game.playerX = game.prevPlayerX = 40;
    game.playerY = game.prevPlayerY = 60;
    // Start has to use the timer ids it finds in the state, so they are set to recognisable
    // numbers and looked for after the tap.
    game.enemyTimerId = 1004;
    game.turnTimerId = 2004;
    // A copy taken before the tap, to show that Start plays the board already in place.
    std::vector<std::int32_t> board(std::begin(game.placements), std::end(game.placements));

    HandleTap(30, 245);

    // Exactly one pause, of 2000 ms; a second sleep would make the vector longer and fail here.
    EXPECT_EQ(backend.sleeps, (std::vector<std::uint32_t>{2000}));
    EXPECT_EQ(game.screenState, kScreenPlaying);
    EXPECT_EQ(game.onTitle, 0);
    EXPECT_EQ(game.playerDying, 0);
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.playerX, 0);
    EXPECT_EQ(game.playerY, 0);
    EXPECT_EQ(game.prevPlayerX, 0);
    EXPECT_EQ(game.prevPlayerY, 0);
    // What the way back to the title left stays; no new board.
    EXPECT_EQ(game.score, 700);
    EXPECT_EQ(game.elapsedTime, 42);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(game.placements), std::end(game.placements)),
              board);
    EXPECT_TRUE(Running(1004));
    EXPECT_TRUE(Running(2004));
    EXPECT_TRUE(Running(TIMER_CONTACT));
    EXPECT_FALSE(Running(1000));
    EXPECT_FALSE(Running(game.fuseTimerId));

    // The game screen is up: the gap line and the panel's outline.
    const Screen after = CaptureScreen();
    // Pixels are stored row by row, so this is column 100 of row 260.
    EXPECT_EQ(after[260 * kClientWidth + 100], 0x66FF66u);
    EXPECT_EQ(after[280 * kClientWidth + 239], 0x972DFFu);

    // During the pause: black, the life text low and the level text high.
    ASSERT_EQ(backend.atSleep.size(), 1u);
    const Screen& paused = backend.atSleep[0];
    EXPECT_EQ(paused[5 * kClientWidth + 5], 0u);
    EXPECT_EQ(paused[293 * kClientWidth + 239], 0u);
    ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
    const std::vector<int> yellow = RowsWithColour(paused, 0xFFFF00);
    ASSERT_FALSE(yellow.empty());
    // The life text must stay inside rows 150 to 249 and the level text inside rows 35 to 79. Only
    // exact colours are counted, so softened glyph edges do not matter.
    EXPECT_GE(yellow.front(), 150);
    EXPECT_LT(yellow.back(), 250);
    const std::vector<int> red = RowsWithColour(paused, 0xFF0000);
    ASSERT_FALSE(red.empty());
    EXPECT_GE(red.front(), 35);
    EXPECT_LT(red.back(), 80);
}

TEST_F(ScreensTest, StartShowsLifeOneWhateverTheLivesAndTheCurrentLevel) {
    // level, lives -> the screen during the pause
    auto pausedScreen = [this](int level, int lives) {
        // A fresh game for every run, set up before level and lives are written, or SetUp could
        // overwrite them.
        SetUp();
        PauseWatcher backend;
        game.level = level;
        game.lives = static_cast<std::int16_t>(lives);
        HandleTap(30, 245);
        // Returns a copy, as the watcher ends with this call; at() throws if Start never paused,
        // instead of reading past the end.
        return backend.atSleep.at(0);
    };
    ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
    const Screen level1 = pausedScreen(1, 3);
    const Screen level1OneLife = pausedScreen(1, 1);
    const Screen level2 = pausedScreen(2, 3);
    const Screen level3 = pausedScreen(3, 3);
    // With three lives or one, the whole screen is the same, so the life text does not depend on
    // lives.
    EXPECT_TRUE(RowsEqual(level1, level1OneLife, 0, kClientHeight));
    // Between levels the life rows stay the same while the level rows differ for each pair.
    EXPECT_TRUE(RowsEqual(level1, level2, 150, 250));
    EXPECT_FALSE(RowsEqual(level1, level2, 35, 80));
    EXPECT_FALSE(RowsEqual(level2, level3, 35, 80));
    EXPECT_FALSE(RowsEqual(level1, level3, 35, 80));
}

// The pause shows exactly the two texts, each with its leading space, centred in its font on
// black; then the player comes up on its start tile and the enemies of the level's slots on
// theirs.
TEST_F(ScreensTest, StartShowsItsTextsOnBlackThenThePlayerAndTheLevelsEnemies) {
    struct Case {
        int level;
        const wchar_t* levelText;
        int slots;
    };
    constexpr Case kCases[] = {{1, L" LEVEL 1", 3}, {2, L" LEVEL 2", 4}, {3, L" LEVEL 3", 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        SetUp();
        PauseWatcher backend;
        game.level = c.level;
        HandleTap(30, 245);

        ASSERT_TRUE(FontsCompiledIn()) << "no fonts compiled in";
        // The expected screen is drawn with the same text routine as the game may use, so the
        // check pins down the wording, font, rectangle, alignment and colour without storing glyph
        // shapes in the test.
        Surface expected;
        expected.width = kClientWidth;
        expected.height = kClientHeight;
        expected.pixels.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0u);
        DrawSurfaceText(expected, *NearestFont(22, 12, 700), L" LIFE 1", {0, 150, 240, 250},
                        DT_CENTER, 0xFFFF00);
        DrawSurfaceText(expected, *NearestFont(25, 15, 800), c.levelText, {0, 35, 240, 80},
                        DT_CENTER, 0xFF0000);
        ASSERT_EQ(backend.atSleep.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print two vectors of 240 x 294
        // pixels.
        EXPECT_TRUE(backend.atSleep[0] == expected.pixels) << "the screen during the pause";

        const Screen after = CaptureScreen();
        EXPECT_TRUE(ShowsSprite(after, IDB_PLAYER, 0, 0));
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            SCOPED_TRACE(slot);
            // An equality of two truths: on level 1, slots 0 to 2 must show an enemy and every
            // later slot must not.
            EXPECT_EQ(ShowsSprite(after, IDB_ENEMY, game.enemyX[slot], game.enemyY[slot]),
                      slot < c.slots);
        }
    }
}

TEST_F(ScreensTest, QuitGoesBackToTheTitleWithANewBoardKeepingLevelAndSpeed) {
    Show(kScreenPlaying);
    // Together with the fuse timer set by hand below, this gives the quit sequence timers to stop;
    // with none running, the checks at the end would prove nothing.
    SetGameTimers(1);
    SetTimer(game.hwndMain, game.fuseTimerId, 125, nullptr);  // a bomb burning
    game.score = 500;
    game.elapsedTime = 40;
    game.lives = 1;
    game.level = 2;
    game.enemyInterval = 3;
    game.doorRevealed = 1;
    game.bombReady = 0;
    game.playerX = game.prevPlayerX = 40;
    game.playerY = game.prevPlayerY = 60;
    game.titleDrawn = 0;
    // Fills every cell with 2, so that a free corner afterwards can only come from clearing or
    // rebuilding the grid.
    for (auto& row : game.grid) {
        std::fill(std::begin(row), std::end(row), 2);
    }

    HandleTap(140, 270);

    EXPECT_EQ(game.screenState, kScreenTitle);
    EXPECT_EQ(game.onTitle, 1);
    EXPECT_EQ(game.titleDrawn, 1);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.elapsedTime, 0);
    EXPECT_EQ(game.lives, 3);
    // Level and speed survive quitting, unlike score, time and lives: 2 and 3 are the values set
    // above.
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.enemyInterval, 3);
    EXPECT_EQ(game.doorRevealed, 0);
    EXPECT_EQ(game.bombReady, 1);
    EXPECT_EQ(game.playerX, 0);
    EXPECT_EQ(game.playerY, 0);
    EXPECT_EQ(game.prevPlayerX, 0);
    EXPECT_EQ(game.prevPlayerY, 0);
    // The ids are read from the state after the tap; the casts give the list one common type.
    for (unsigned id : {unsigned{game.fuseTimerId}, unsigned{game.enemyTimerId},
                        unsigned{game.turnTimerId}, TIMER_CONTACT}) {
        EXPECT_FALSE(Running(id)) << "timer " << id;
    }
    // The grid was cleared and built again: the player's corner is free, the door is placed.
    EXPECT_EQ(game.grid[0][0], 0);
    EXPECT_GE(game.placements[5], 1);
}

TEST_F(ScreensTest, ATapDuringTheStartPauseActsOnThePadAfterwards) {
    FakeBackend backend;
    backend.TapAt(0, 30, 245);     // Start
    // Falls inside the 2000 ms pause. On the title this spot does nothing, so the tap can take
    // effect only if it is handled after the pause, with the game screen up.
    backend.TapAt(500, 140, 270);  // the quit button, while Start still waits
    // Start keeps the score, so a score of 0 at the end can only come from the quit sequence.
    game.score = 300;
    RunMessageLoop();
    EXPECT_GE(LogicalNow(), 2000u);
    EXPECT_EQ(game.screenState, kScreenTitle);
    EXPECT_EQ(game.score, 0);  // the quit sequence ran
    EXPECT_FALSE(Running(TIMER_CONTACT));
}

TEST_F(ScreensTest, HelpPagesFillTheScreenAndOkRedrawsTheTitle) {
    // Either page may be null. Its picture checks are then skipped so that the taps are still
    // tested, and the assertions at the end report what is missing.
    const BitmapResource* page1 = FindBitmapResource(IDB_HELP1);
    const BitmapResource* page2 = FindBitmapResource(IDB_HELP2);
    // The whole 235 x 295 page stretched onto 240 x 294.
    auto showsPage = [](const BitmapResource* page) {
        const Screen screen = CaptureScreen();
        // Samples every 7th row and 5th column. Integer division picks the source pixel: screen
        // pixel 120, 147 must equal page pixel 120 * 235 / 240 = 117, 147 * 295 / 294 = 147.
        for (int y = 0; y < kClientHeight; y += 7) {
            for (int x = 0; x < kClientWidth; x += 5) {
                const std::uint32_t want =
                    page->pixels[(y * 295 / 294) * page->width + x * 235 / 240];
                if (screen[y * kClientWidth + x] != want) {
                    ADD_FAILURE() << "pixel " << x << ", " << y;
                    // Stops at the first wrong pixel, so a wrong page gives one message and not
                    // thousands.
                    return false;
                }
            }
        }
        return true;
    };
    HandleTap(200, 270);
    EXPECT_EQ(game.onTitle, 1);
    if (page1 != nullptr) {
        EXPECT_TRUE(showsPage(page1));
    }
    // Walks forward, back and forward again, so both arrows are tested before OK is pressed on
    // page 2.
    HandleTap(215, 260);
    if (page2 != nullptr) {
        EXPECT_TRUE(showsPage(page2));
    }
    HandleTap(15, 270);
    if (page1 != nullptr) {
        EXPECT_TRUE(showsPage(page1));
    }
    HandleTap(215, 260);
    // Cleared just before OK, so the 1 checked below must come from this tap.
    game.titleDrawn = 0;
    HandleTap(100, 220);
    EXPECT_EQ(game.screenState, kScreenTitle);
    EXPECT_EQ(game.onTitle, 1);
    EXPECT_EQ(game.titleDrawn, 1);
    ASSERT_NE(page1, nullptr) << "no help pictures compiled in";
    ASSERT_NE(page2, nullptr) << "no help pictures compiled in";
}

TEST(AboutDialogTest, TheVersionLineIsVersionOneWithFiveSpacesInFront) {
    // The text is 18 characters plus the terminator, which leaves room in the 32.
    WCHAR line[32];
    FormatVersionLine(line);
    EXPECT_EQ(std::wstring(line), L"     Version  1.00");
}

TEST(AboutDialogTest, OnlyOkEndsTheDialog) {
    struct Case {
        UINT message;
        WPARAM wParam;
        BOOL result;
    };
    const Case cases[] = {
        {WM_COMMAND, IDOK, TRUE},
        {WM_COMMAND, 0x00010000 | IDOK, TRUE},  // a notification code above the id
        {WM_COMMAND, IDCANCEL, FALSE},
        {WM_COMMAND, 1007, FALSE},
        {WM_PAINT, 0, FALSE},
        {WM_KEYDOWN, VK_RETURN, FALSE},
    };
    for (const Case& c : cases) {
        // Called directly with a null window, so what is judged here is the return value: TRUE
        // only for a command whose low word is IDOK.
        EXPECT_EQ(AboutDialogProc(nullptr, c.message, c.wParam, 0), c.result)
            << c.message << " " << c.wParam;
    }
}

TEST_F(ScreensTest, TheAboutDialogShowsTheVersionClosesWithOkAndTheTitleComesBack) {
    ASSERT_NE(FindDialogResource(IDD_ABOUT), nullptr) << "no About dialog compiled in";
    AboutWatcher backend;
    game.titleDrawn = 0;
    // Returns only once the dialog has closed, so everything the watcher saw while it was open can
    // be checked straight after.
    HandleTap(30, 270);
    EXPECT_EQ(backend.dialogWaits, 1);  // the OK press closed it at once
    EXPECT_EQ(backend.versionLine, L"     Version  1.00");
    EXPECT_TRUE(backend.okShown);
    EXPECT_EQ(backend.starvedCount, 0);
    EXPECT_EQ(game.screenState, kScreenTitle);
    // The dialog is gone and the title is painted again over its place.
    for (const WindowRecord* w : LiveWindows()) {
        EXPECT_NE(w->role, WindowRole::Dialog);
    }
    // The repaint of the title is a waiting message, so it has to be dispatched before titleDrawn
    // and the screen are looked at.
    DispatchReady();
    EXPECT_EQ(game.titleDrawn, 1);
    const BitmapResource* title = FindBitmapResource(IDB_TITLE);
    if (title != nullptr) {
        const Screen screen = CaptureScreen();
        const int x = 100, y = 100;
        // The title is drawn from its row 10 on, with 320 rows squeezed into 304: screen pixel
        // 100, 100 shows picture row 10 + 100 * 320 / 304 = 115, column 100.
        EXPECT_EQ(screen[y * kClientWidth + x],
                  title->pixels[(10 + y * 320 / 304) * title->width + x]);
    }
}

TEST_F(ScreensTest, TheAboutBandIsSixPixelsHigh) {
    ASSERT_NE(FindDialogResource(IDD_ABOUT), nullptr) << "no About dialog compiled in";
    struct Case {
        int x, y;
        bool opens;
    };
    // Two opposite corners inside the band, then one pixel beyond each side: columns 12 to 57 and
    // rows 267 to 272 open the dialog, both ends included.
    const Case cases[] = {
        {12, 267, true},  {57, 272, true},  {30, 266, false},
        {30, 273, false}, {11, 270, false}, {58, 270, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetUp();
        // A new watcher for each case, so dialogWaits counts only this tap.
        AboutWatcher backend;
        HandleTap(c.x, c.y);
        EXPECT_EQ(backend.dialogWaits > 0, c.opens);
        // Holds for hits and misses alike, as the dialog opens over the title without changing the
        // screen state.
        EXPECT_EQ(game.screenState, kScreenTitle);
    }
}

}  // namespace
