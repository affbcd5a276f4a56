// The game screen as drawn into a window: the title picture, the board, border, control pad
// and panel, the panel numbers and the time-over message, the player and the enemies. The
// pictures are checked against the compiled artwork, pixel for pixel.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "board/board_drawing.h"
#include "board/board_model.h"
#include "enemies/enemy_drawing.h"
#include "flow/hud.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/backend.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "platform/window_table.h"
#include "player/player_drawing.h"
#include "support/game_window.h"

namespace {

// Screen pixels are 0x00RRGGBB; the game's colours are COLORREF 0x00BBGGRR.
constexpr std::uint32_t Rgb(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// What the window shows now.
struct Screen {
    std::vector<std::uint32_t> pixels;

    Screen() : pixels(CaptureScreen()) {}
    std::uint32_t At(int x, int y) const { return pixels[y * kClientWidth + x]; }
};

// The screen shows source rectangle (sx, sy, sw x sh) of the picture scaled onto
// (dx, dy, dw x dh), each screen pixel taking the source pixel it falls on; rows below the
// client area are not there to check.
void ExpectStretched(const Screen& screen, int id, int dx, int dy, int dw, int dh, int sx, int sy,
                     int sw, int sh) {
    const BitmapResource* picture = FindBitmapResource(id);
    if (picture == nullptr) {
        ADD_FAILURE() << "picture " << id << " is not compiled into the program";
        return;
    }
    int wrong = 0;
    for (int j = 0; j < dh && dy + j < kClientHeight; ++j) {
        for (int i = 0; i < dw; ++i) {
            const int px = sx + i * sw / dw;
            const int py = sy + j * sh / dh;
            if (px < 0 || py < 0 || px >= picture->width || py >= picture->height) {
                ADD_FAILURE() << "picture " << id << " has no pixel (" << px << ", " << py << ")";
                return;
            }
            const std::uint32_t expected = picture->pixels[py * picture->width + px];
            if (screen.At(dx + i, dy + j) != expected && wrong++ < 3) {
                ADD_FAILURE() << "picture " << id << " at (" << dx + i << ", " << dy + j
                              << "): screen " << std::hex << screen.At(dx + i, dy + j)
                              << ", picture " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels of picture " << id << " wrong at (" << dx << ", " << dy << ")";
}

void ExpectCopied(const Screen& screen, int id, int x, int y, int width, int height) {
    ExpectStretched(screen, id, x, y, width, height, 0, 0, width, height);
}

void ExpectFilled(const Screen& screen, const RECT& rect, std::uint32_t rgb) {
    int wrong = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (screen.At(x, y) != rgb && wrong++ < 3) {
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << screen.At(x, y)
                              << " instead of " << rgb;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "rectangle (" << rect.left << ", " << rect.top << ", " << rect.right
                        << ", " << rect.bottom << ")";
}

// Pictures in which every pixel differs from its neighbours and from the other pictures', so
// that a copy from the wrong row, column or picture shows; sizes as the game's artwork.
struct PatternedPictures {
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<BitmapResource> bitmaps;
    ResourceCatalog catalog{};

    PatternedPictures() {
        struct Size {
            int id, width, height;
        };
        constexpr Size kSizes[] = {
            {IDB_PLAYER, 20, 20},    {IDB_FLOOR, 20, 20},     {IDB_PILLAR, 20, 20},
            {IDB_BRICK, 20, 20},     {IDB_ENEMY, 20, 20},     {IDB_BORDER, 20, 35},
            {IDB_HUD_LABEL, 35, 30}, {IDB_BTN_LEFT, 25, 32},  {IDB_BTN_UP, 25, 32},
            {IDB_BTN_DOWN, 25, 32},  {IDB_BTN_RIGHT, 25, 32}, {IDB_BTN_BOMB, 25, 32},
            {IDB_BTN_QUIT, 25, 32},  {IDB_TITLE, 240, 320},
        };
        for (const Size& size : kSizes) {
            std::vector<std::uint32_t> picture(static_cast<std::size_t>(size.width) * size.height);
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    const std::uint32_t key = (size.id * 1000u + y) * 1000u + x;
                    picture[y * size.width + x] = (key * 2654435761u >> 8) & 0xFFFFFF;
                }
            }
            pixels.push_back(std::move(picture));
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Size& size = kSizes[i];
            bitmaps.push_back({size.id, "patterned", size.width, size.height, pixels[i].data()});
        }
        catalog = kResourceCatalog;
        catalog.bitmaps = bitmaps.data();
        catalog.bitmapCount = static_cast<int>(bitmaps.size());
    }
};

class DrawingTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ResetPlatform();
        game = GameState{};
        WNDCLASSW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"SCREEN";
        RegisterClassW(&windowClass);
        game.hwndMain =
            CreateWindowExW(0, L"SCREEN", L"Screen", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, game.hInst, nullptr);
        ASSERT_TRUE(game.hwndMain);
    }
    void TearDown() override {
        UseResourceCatalog(nullptr);
        ResetPlatform();
    }
};

// The picture tests run twice: on the compiled artwork and on patterned pictures.
enum class Pictures { Compiled, Patterned };

class GameScreenTest : public DrawingTest, public ::testing::WithParamInterface<Pictures> {
 protected:
    void SetUp() override {
        DrawingTest::SetUp();
        if (GetParam() == Pictures::Patterned) {
            static const PatternedPictures kPatterned;
            UseResourceCatalog(&kPatterned.catalog);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Pictures, GameScreenTest,
                         ::testing::Values(Pictures::Compiled, Pictures::Patterned),
                         [](const ::testing::TestParamInfo<Pictures>& pictures) {
                             return pictures.param == Pictures::Compiled ? "Compiled" : "Patterned";
                         });

// A board with bricks in column 10 (tiles 11, 22 and 143), a blasted entry and the door's
// brick on tile 45, row 4 column 0.
void PlaceFixtureBricks() {
    const int bricks[kBrickCount] = {11, 22, 143, 0, 30, 45};
    for (int i = 0; i < kBrickCount; ++i) {
        game.placements[i] = bricks[i];
    }
}

TEST_P(GameScreenTest, TheGameScreenShowsBackgroundAndPanel) {
    ShowScreen(0);
    const Screen screen;
    const std::uint32_t floor = Rgb(kFloorGreen);
    const std::uint32_t outline = Rgb(kPanelOutline);
    const std::uint32_t fill = Rgb(kPanelFill);
    ExpectFilled(screen, {0, 0, 20, 20}, floor);      // the player's start tile
    ExpectFilled(screen, {40, 40, 60, 60}, floor);    // between four pillars
    ExpectFilled(screen, {0, 260, 240, 261}, floor);  // the gap line, under the border too
    // The panel's outline where the pad and label leave it showing, and its fill.
    ExpectFilled(screen, {0, 261, 240, 262}, outline);
    ExpectFilled(screen, {0, 293, 240, 294}, outline);
    ExpectFilled(screen, {239, 261, 240, 294}, outline);
    ExpectFilled(screen, {221, 262, 239, 293}, fill);
    ExpectFilled(screen, {25, 262, 26, 293}, fill);
    ExpectFilled(screen, {185, 262, 190, 293}, fill);
    EXPECT_EQ(game.titleDrawn, 0);
}

TEST_P(GameScreenTest, PillarsAndTheBorderStandOnTheirTiles) {
    ShowScreen(0);
    const Screen screen;
    for (int row = 1; row < kBoardRows; row += 2) {
        for (int col = 1; col < kBoardColumns; col += 2) {
            ExpectCopied(screen, IDB_PILLAR, col * 20, row * 20, 20, 20);
        }
    }
    for (int k = 0; k < 7; ++k) {
        ExpectCopied(screen, IDB_BORDER, 220, 35 * k, 20, 35);
    }
    // The last piece shows its top 15 rows, y 245..259.
    ExpectCopied(screen, IDB_BORDER, 220, 245, 20, 15);
}

TEST_P(GameScreenTest, BricksLandOnTheirTilesAndRecordTheDoor) {
    PlaceFixtureBricks();
    ShowScreen(0);
    const Screen screen;
    ExpectCopied(screen, IDB_BRICK, 200, 0, 20, 20);    // 11
    ExpectCopied(screen, IDB_BRICK, 200, 20, 20, 20);   // 22
    ExpectCopied(screen, IDB_BRICK, 200, 240, 20, 20);  // 143
    ExpectCopied(screen, IDB_BRICK, 140, 40, 20, 20);   // 30
    ExpectCopied(screen, IDB_BRICK, 0, 80, 20, 20);     // 45
    // The tiles below the quotients of 11 and 22 stay floor.
    ExpectFilled(screen, {0, 20, 20, 40}, Rgb(kFloorGreen));
    ExpectFilled(screen, {0, 40, 20, 60}, Rgb(kFloorGreen));
    EXPECT_EQ(game.doorX, 0);
    EXPECT_EQ(game.doorY, 80);
}

TEST_P(GameScreenTest, TheDoorPositionIsRecordedOnEveryBrickDraw) {
    PlaceFixtureBricks();
    game.placements[kDoorEntry] = 22;
    game.doorX = -1;
    game.doorY = -1;
    DrawBricks();
    EXPECT_EQ(game.doorX, 200);
    EXPECT_EQ(game.doorY, 20);
}

TEST_P(GameScreenTest, ThePadIsSqueezedIntoThirtyOneRowsAndCoversTheLabelsFirstColumn) {
    ShowScreen(0);
    const Screen screen;
    struct Button {
        int id;
        int x;
    };
    constexpr Button kButtons[] = {{IDB_BTN_LEFT, 0},   {IDB_BTN_UP, 26},    {IDB_BTN_DOWN, 51},
                                   {IDB_BTN_RIGHT, 76}, {IDB_BTN_BOMB, 101}, {IDB_BTN_QUIT, 126}};
    for (const Button& button : kButtons) {
        ExpectStretched(screen, button.id, button.x, 262, 25, 31, 0, 0, 25, 32);
    }
    // The label from its second column on; the quit button's last column is x 150.
    ExpectStretched(screen, IDB_HUD_LABEL, 151, 262, 34, 30, 1, 0, 34, 30);
}

TEST_P(GameScreenTest, TheTitlePictureLosesItsTopTenRowsAndIsScaledBy304Over320) {
    ShowScreen(1);
    const Screen screen;
    ExpectStretched(screen, IDB_TITLE, 0, 0, 240, 304, 0, 10, 240, 320);
    EXPECT_EQ(game.titleDrawn, 1);
}

TEST_P(GameScreenTest, ThePlayerIsDrawnOverTheFloorOfItsPreviousTile) {
    ShowScreen(0);
    game.prevPlayerX = 20;
    game.prevPlayerY = 0;
    game.playerX = 22;
    game.playerY = 0;
    BlitSprite(IDB_BRICK, 20, 0, 20, 20);  // something to erase
    DrawPlayer();
    const Screen screen;
    ExpectStretched(screen, IDB_FLOOR, 20, 0, 2, 20, 0, 0, 2, 20);
    ExpectCopied(screen, IDB_PLAYER, 22, 0, 20, 20);
}

TEST_P(GameScreenTest, OnlyTheLiveEnemiesOfTheLevelsSlotsAreDrawn) {
    struct Case {
        int level;
        int slots;
    };
    constexpr Case kCases[] = {{1, 3}, {2, 4}, {3, 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        game.level = c.level;
        EXPECT_EQ(EnemySlotCount(), c.slots);
        ShowScreen(0);
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            game.placements[kEnemyEntry + slot] = 1;
            game.enemyX[slot] = 40 * slot;
            game.enemyY[slot] = 100;
        }
        // Slot 1 is destroyed: its marker is 0 (its x stays on the board to show that the
        // marker alone decides).
        game.placements[kEnemyEntry + 1] = 0;
        DrawEnemies();
        const Screen screen;
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            SCOPED_TRACE(slot);
            if (slot < c.slots && slot != 1) {
                ExpectCopied(screen, IDB_ENEMY, 40 * slot, 100, 20, 20);
            } else {
                ExpectFilled(screen, {40 * slot, 100, 40 * slot + 20, 120}, Rgb(kFloorGreen));
            }
        }
    }
}

// What a text drawn by the platform looks like over the screen `below`: the reference the
// game's own drawing must match.
Surface SurfaceOf(const Screen& below) {
    Surface surface;
    surface.width = kClientWidth;
    surface.height = kClientHeight;
    surface.pixels = below.pixels;
    return surface;
}

const FontResource& Font(const FontResource* font) {
    if (font == nullptr) {
        ADD_FAILURE() << "no font is compiled into the program";
        static const FontResource kNoFont = {};
        return kNoFont;
    }
    return *font;
}

void ExpectScreen(const Screen& screen, const Surface& expected) {
    int wrong = 0;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            const std::uint32_t want = expected.pixels[y * kClientWidth + x];
            if (screen.At(x, y) != want && wrong++ < 3) {
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << screen.At(x, y)
                              << " instead of " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct MessageCase {
    MessageFont font;
    const wchar_t* text;
    COLORREF color;
    RECT rect;
    int height, width, weight;  // of the font it must be drawn in
};

TEST_F(DrawingTest, MessagesAreCentredOnTheTopLineInTheirFontWithNoBackground) {
    const MessageCase kCases[] = {
        {MessageFont::Message, L" LIFE 2", kMessageYellow, {0, 150, 240, 250}, 22, 12, 700},
        {MessageFont::Banner, L" GAME OVER", kMessageBlue, {0, 150, 240, 250}, 25, 15, 800},
        {MessageFont::Banner, L" LEVEL 3", kMessageRed, {0, 35, 240, 80}, 25, 15, 800},
    };
    for (const MessageCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.font) << " " << c.rect.top);
        ShowScreen(0);
        const Screen before;
        DrawMessageText(c.text, c.font, c.color, c.rect);
        Surface expected = SurfaceOf(before);
        DrawSurfaceText(expected, Font(NearestFont(c.height, c.width, c.weight)), c.text, c.rect,
                        DT_CENTER, Rgb(c.color));
        ExpectScreen(Screen(), expected);
    }
}

// Shows the time-over message and checks it is red " TIME OVER" in the message font, centred
// on the upper line over what the screen showed before; what the screen shows after.
Screen ExpectTimeOverShown() {
    const Screen before;
    ShowTimeOver();
    Surface expected = SurfaceOf(before);
    DrawSurfaceText(expected, Font(NearestFont(22, 12, 700)), L" TIME OVER", {0, 35, 240, 80},
                    DT_CENTER, 0xFF0000);
    Screen after;
    ExpectScreen(after, expected);
    return after;
}

TEST_F(DrawingTest, TimeOverIsRedInTheMessageFontOnTheUpperLine) {
    ShowScreen(0);
    const Screen after = ExpectTimeOverShown();
    int red = 0;
    for (std::uint32_t pixel : after.pixels) {
        red += pixel == 0xFF0000;
    }
    EXPECT_GT(red, 50) << "the text must show";
}

// The panel numbers in the default font, magenta on opaque 0x33FFFF cells from the top-left
// of their rectangles, clipped to them.
void DrawExpectedNumber(Surface& surface, const wchar_t* text, const RECT& rect) {
    const FontResource& font = Font(SystemFont());
    const RECT cells = {rect.left, rect.top,
                        std::min<LONG>(rect.left + MeasureText(font, text), rect.right),
                        std::min<LONG>(rect.top + font.height, rect.bottom)};
    FillSurfaceRect(surface, cells, 0x33FFFF);
    DrawSurfaceText(surface, font, text, rect, DT_LEFT | DT_TOP, 0xFF00FF);
}

TEST_F(DrawingTest, ThePanelShowsTimeAndScoreAsPlainNumbers) {
    struct Case {
        std::int16_t score;
        std::int16_t elapsedTime;
        const wchar_t* scoreText;
        const wchar_t* timeText;
    };
    constexpr Case kCases[] = {
        {0, 0, L"0", L"0"},
        {100, 7, L"100", L"7"},
        {1500, 249, L"1500", L"249"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.elapsedTime);
        ShowScreen(0);
        // A bare panel beside the label, so that only the new numbers show.
        FillSurfaceRect(*WindowSurface(game.hwndMain), {186, 262, 239, 293}, Rgb(kPanelFill));
        const Screen before;
        game.score = c.score;
        game.elapsedTime = c.elapsedTime;
        DrawHud();
        Surface expected = SurfaceOf(before);
        DrawExpectedNumber(expected, c.scoreText, {190, 277, 220, 291});
        DrawExpectedNumber(expected, c.timeText, {190, 262, 220, 274});
        const Screen after;
        ExpectScreen(after, expected);
        EXPECT_EQ(after.At(190, 262), 0x33FFFFu) << "the time's cells are opaque";
        EXPECT_EQ(after.At(190, 277), 0x33FFFFu) << "the score's cells are opaque";
    }
}

TEST_F(DrawingTest, TheTimeLimitIsReachedAtTwoHundredAndFifty) {
    // At the limit the panel hands over to the time over, which ends the game at once.
    struct Case {
        std::int16_t elapsedTime;
        bool gameEnds;
    };
    constexpr Case kCases[] = {{0, false}, {249, false}, {250, true}, {251, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.elapsedTime);
        game.screenState = kScreenPlaying;
        game.onTitle = 0;
        game.lives = 2;
        game.timeOver = 0;
        game.elapsedTime = c.elapsedTime;
        DrawHud();
        EXPECT_EQ(game.timeOver, 0);
        EXPECT_EQ(game.screenState, c.gameEnds ? kScreenTitle : kScreenPlaying);
        EXPECT_EQ(game.elapsedTime, c.gameEnds ? 0 : c.elapsedTime);
        EXPECT_EQ(game.lives, c.gameEnds ? 3 : 2);
    }
}

TEST_F(DrawingTest, ABlackOutKeepsTheDefaultBlackPen) {
    ShowScreen(0);
    HDC dc = GetDC(game.hwndMain);
    BlackOutRectangle(dc, {0, 0, 240, 260});
    ReleaseDC(game.hwndMain, dc);
    const Screen screen;
    ExpectFilled(screen, {0, 0, 240, 260}, 0x000000);
    ExpectFilled(screen, {0, 260, 240, 261}, Rgb(kFloorGreen));
}

TEST_F(DrawingTest, DrawingSequencesGiveBackEveryObjectTheyTake) {
    // Far more loads, pens, brushes, fonts and device contexts than the system has room for
    // if any of them were kept.
    for (int i = 0; i < 200; ++i) {
        ShowScreen(0);  // 45 pictures each
    }
    for (int i = 0; i < 5000; ++i) {
        ShowTimeOver();
        HDC dc = GetDC(game.hwndMain);
        FillRectangle(dc, {0, 0, 20, 20}, 1, kPanelOutline, kPanelFill);
        BlackOutRectangle(dc, {20, 0, 40, 20});
        ReleaseDC(game.hwndMain, dc);
    }
    ShowScreen(0);
    const Screen after = ExpectTimeOverShown();
    ExpectFilled(after, {221, 262, 239, 293}, Rgb(kPanelFill));
    ExpectCopied(after, IDB_PILLAR, 200 - 20, 220, 20, 20);
    ExpectStretched(after, IDB_BTN_QUIT, 126, 262, 25, 31, 0, 0, 25, 32);
}

}  // namespace
