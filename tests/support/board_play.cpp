#include "support/board_play.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/resource_lookup.h"
#include "support/game_window.h"

BoardRows OpenBoard() {
    return {
        "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
        ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
        "...........", ".#.#.#.#.#.", "D..........",
    };
}

void PlayOn(const BoardRows& rows, int x, int y) {
    int badRow = 0;
    const std::string fault = CheckBoardFixture(rows, &badRow);
    // A bad fixture ends only this function, before the record is touched; the calling test runs
    // on.
    ASSERT_EQ(fault, "") << "fixture row " << badRow;
    LoadBoardFixture(rows);
    game.playerX = x;
    game.playerY = y;
    game.prevPlayerX = 0;
    game.prevPlayerY = 0;
    game.onTitle = 0;
    game.screenState = kScreenPlaying;
    InvalidateRect(game.hwndMain, nullptr, FALSE);
    DispatchReady();
}

void RunUntil(std::uint64_t ms) {
    // Handles what is ready at the present time, even when the clock has already reached ms and
    // the loop does not run.
    DispatchReady();
    while (LogicalNow() < ms) {
        AdvanceClockTo(LogicalNow() + 1);
        DispatchReady();
    }
}

void PressKey(UINT key) {
    PostInput(game.hwndMain, WM_KEYDOWN, key, 0);
    DispatchReady();
}

void ReleaseKey(UINT key) {
    PostInput(game.hwndMain, WM_KEYUP, key, 0);
    DispatchReady();
}

void PressStylus(int x, int y) {
    PostInput(game.hwndMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    DispatchReady();
}

void LiftStylus() {
    PostInput(game.hwndMain, WM_LBUTTONUP, 0, 0);
    DispatchReady();
}

void TapBombButton() {
    PressStylus(110, 275);
    LiftStylus();
}

bool TileCellsAre(int row, int col, int value) {
    for (int cy = row * kTileCells; cy < (row + 1) * kTileCells; ++cy) {
        for (int cx = col * kTileCells; cx < (col + 1) * kTileCells; ++cx) {
            if (game.grid[cy][cx] != value) {
                return false;
            }
        }
    }
    return true;
}

bool ShowsTile(const std::vector<std::uint32_t>& screen, int id, int x, int y, int exceptX,
               int exceptY) {
    const BitmapResource* picture = FindBitmapResource(id);
    if (picture == nullptr) {
        // Fails the test by itself, so a caller expecting false cannot pass because the picture is
        // absent.
        ADD_FAILURE() << "picture " << id << " is not compiled into the program";
        return false;
    }
    for (int j = 0; j < kTileSize; ++j) {
        for (int i = 0; i < kTileSize; ++i) {
            const int sx = x + i;
            const int sy = y + j;
            // With the default of -1000 and 20-pixel tiles, the excepted span is -1000 to -981,
            // which is off the screen.
            const bool excepted = sx >= exceptX && sx < exceptX + kTileSize && sy >= exceptY &&
                                  sy < exceptY + kTileSize;
            // This must come before the lookup below, which would otherwise index outside
            // `screen`; a picture wholly off the screen therefore compares nothing and gives true.
            if (sx < 0 || sy < 0 || sx >= kClientWidth || sy >= kClientHeight || excepted) {
                continue;
            }
            if (screen[sy * kClientWidth + sx] != picture->pixels[j * picture->width + i]) {
                return false;
            }
        }
    }
    return true;
}
