// Long seeded games on each level, a player walking and bombing at random: after every message
// dispatched, every live enemy stands at even coordinates inside the playing area (or on the
// edge row or column it was placed on) and overlaps no pillar or brick of the grid.
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

#include "app/game_state.h"
#include "app/win_main.h"
#include "app/window_proc.h"
#include "board/board_model.h"
#include "enemies/enemy_drawing.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "support/fake_backend.h"

namespace {

// What is wrong with a live enemy's place, or "".
std::string MisplacedEnemy(int slot) {
    const int x = game.enemyX[slot];
    const int y = game.enemyY[slot];
    const PixelPos start = TilePixel(game.placements[kEnemyEntry + slot]);
    std::ostringstream out;
    out << "enemy " << slot << " at (" << x << ", " << y << "), placed at (" << start.x << ", "
        << start.y << "): ";
    if (x % 2 != 0 || y % 2 != 0) {
        return out.str() + "odd coordinates";
    }
    if ((x < 2 || x > 198) && x != start.x) {
        return out.str() + "x off the playing area";
    }
    if ((y < 2 || y > 238) && y != start.y) {
        return out.str() + "y off the playing area";
    }
    // A lying bomb is solid too, and may lie on a tile an enemy overlaps.
    const bool bombLies = game.bombReady == 0;
    for (int cy = y / 2; cy <= (y + 19) / 2; ++cy) {
        for (int cx = x / 2; cx <= (x + 19) / 2; ++cx) {
            const bool bombCell = bombLies && cy / kTileCells == game.bombY / kTileSize &&
                                  cx / kTileCells == game.bombX / kTileSize;
            if (IsSolid(cy, cx) && !bombCell) {
                out << "overlaps the solid cell (" << cy << ", " << cx << ")";
                return out.str();
            }
        }
    }
    return "";
}

std::string MisplacedEnemies() {
    for (int slot = 0; slot < EnemySlotCount(); ++slot) {
        if (game.placements[kEnemyEntry + slot] != 0 && game.enemyX[slot] != 1000) {
            if (std::string wrong = MisplacedEnemy(slot); !wrong.empty()) {
                return wrong;
            }
        }
    }
    return "";
}

// A restless player: Start on the title (on the level asked for), YES on the continue prompt,
// and in play a direction key held for a while or a bomb, one after another.
void PlanNextInput(FakeBackend& backend, std::mt19937& dice, int level) {
    const std::uint64_t now = LogicalNow();
    switch (game.screenState) {
        case kScreenTitle:
            game.level = level;
            game.enemyInterval = level == 1 ? 11 : 3;
            backend.TapAt(now + 50, 30, 245);
            break;
        case kScreenContinue:
            backend.TapAt(now + 50, 80, 200);
            break;
        default: {
            const UINT keys[] = {VK_LEFT, VK_UP, VK_DOWN, VK_RIGHT, VK_RETURN};
            const UINT key = keys[dice() % 5];
            const std::uint64_t at = now + 20 + dice() % 200;
            backend.InputAt(at, WM_KEYDOWN, key, 0);
            backend.InputAt(at + 20 + dice() % 600, WM_KEYUP, key, 0);
            break;
        }
    }
}

TEST(EnemyRoamingTest, EveryLiveEnemyStaysOnTheFloorOfThePlayingArea) {
    struct Case {
        int level;
        std::uint64_t seed;
        std::uint64_t playMs;
    };
    const Case cases[] = {{1, 11, 300000}, {2, 22, 120000}, {3, 33, 120000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FakeBackend backend;
        ResetPlatform();
        game = GameState{};
        game.hInst = HINSTANCE(1);
        SeedRandom(c.seed);
        RegisterMainWindowClass();
        CreateMainWindow();
        std::mt19937 dice(static_cast<std::mt19937::result_type>(c.seed));
        int stepMessages = 0;
        std::string wrong;
        MSG message;
        while (LogicalNow() < c.playMs) {
            if (backend.pending.empty()) {
                PlanNextInput(backend, dice, c.level);
            }
            if (!GetMessageW(&message, nullptr, 0, 0)) {
                break;
            }
            DispatchMessageW(&message);
            TranslateMessage(&message);
            stepMessages += message.message == WM_ENEMY_STEP ? 1 : 0;
            wrong = MisplacedEnemies();
            if (!wrong.empty()) {
                break;
            }
        }
        EXPECT_EQ(wrong, "") << "at " << LogicalNow() << " ms, after message " << message.message;
        if (wrong.empty()) {
            // The run played: the enemies stepped for a good part of it.
            EXPECT_GT(stepMessages, static_cast<int>(c.playMs / (c.level == 1 ? 11 : 3) / 4));
        }
    }
}

}  // namespace
