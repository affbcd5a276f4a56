// The game's one record: every variable of the game, alive for the whole run. Every
// procedure reads and writes the fields it needs directly.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kGridCells = 200;      // the collision grid is kGridCells x kGridCells
constexpr int kPillarMapSize = 225;  // 15 x 15
constexpr int kPlacementCount = 40;
constexpr int kEnemySlots = 5;

struct GameState {
    // Program entry and window procedure.
    HINSTANCE hInst;
    HWND hwndMain;
    int keyGate = 1;
    int onTitle = 1;
    int titleDrawn = 0;

    // Game timers.
    std::uint16_t fuseTimerId = 300;
    std::uint16_t enemyTimerId = 1000;
    std::uint16_t turnTimerId = 2000;

    // Drawing scratch handles, valid only inside the sequence that set them.
    HDC windowDc;
    HDC memDc;
    HBITMAP tmpBitmap;
    HBITMAP oldBitmap;
    HPEN pen;
    HBRUSH brush;
    HPEN oldPen;
    HBRUSH oldBrush;
    HDC textDc;
    RECT textRect;
    HFONT messageFont;
    HFONT bannerFont;
    RECT clientRect;

    // Board model.
    std::int32_t grid[kGridCells][kGridCells] = {};
    std::int32_t pillarMap[kPillarMapSize] = {};
    std::int32_t placements[kPlacementCount] = {};
    std::int16_t doorX = 0;
    std::int16_t doorY = 0;

    // Player.
    std::int32_t playerX = 0;
    std::int32_t playerY = 0;
    std::int32_t prevPlayerX = 0;
    std::int32_t prevPlayerY = 0;
    int moveFresh = 0;

    // Bomb.
    int bombReady = 1;
    int bombX = 0;
    int bombY = 0;
    int fuseCount = 0;
    int fuseBlink = 0;
    int doorRevealed = 0;
    std::int32_t killMarkerX[kEnemySlots] = {700, 700, 700, 700, 700};

    // Enemies.
    int enemyX[kEnemySlots] = {};
    int enemyY[kEnemySlots] = {};
    int enemyVertical[kEnemySlots] = {0, 1, 1, 0, 0};
    int enemySense[kEnemySlots] = {};
    int enemyLastSense[kEnemySlots] = {};
    int enemyTurnMode[kEnemySlots] = {0, 1, 0, 0, 1};
    int enemyStepCount[kEnemySlots] = {};
    std::int16_t enemyPhase = 1;
    std::int16_t turnIndex = 0;
    std::int16_t timeSubTicks = 0;
    std::int16_t elapsedTime = 0;
    std::uint16_t enemyInterval = 11;

    // Game flow.
    std::int16_t screenState = 1;
    std::int16_t lives = 3;
    int playerDying = 0;
    int gameOver = 0;
    int timeOver = 0;
    std::int32_t level = 1;
    std::int16_t score = 0;
};

// The screens that decide what a tap does.
enum ScreenState : std::int16_t {
    kScreenPlaying = 0,
    kScreenTitle = 1,
    kScreenHelp1 = 3,
    kScreenHelp2 = 81,
    kScreenContinue = 100,
};

extern GameState game;
