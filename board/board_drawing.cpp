/*
 * Paints either the title or the whole game screen onto the main window. The game screen is built
 * back to front: the background goes first, because it would cover whatever was drawn before it,
 * then the pillars, bricks, pad and HUD. Brick drawing is more than painting: it also sets the
 * door's position in the shared game state, so the placements must be filled in before it runs.
 */
#include "board/board_drawing.h"

#include "app/game_state.h"
#include "board/board_model.h"
#include "board/control_pad.h"
#include "flow/hud.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

namespace {

// The tile numbers of column 10: a multiple of 11 lies on the row above its quotient.
constexpr int kColumnTenTiles[] = {11, 22, 33, 44, 55, 66, 77, 88, 99, 110, 121, 132, 143};

bool IsColumnTenTile(int n) {
    for (int tile : kColumnTenTiles) {
        if (n == tile) {
            return true;
        }
    }
    return false;
}

void DrawTitle() {
    game.windowDc = GetDC(game.hwndMain);
    DrawTitlePicture(game.windowDc);
    ReleaseDC(game.hwndMain, game.windowDc);
}

void DrawGameScreen() {
    HDC dc = GetDC(game.hwndMain);
    DrawGameBackground(dc);
    ReleaseDC(game.hwndMain, dc);
    DrawPillarsAndBorder();
    DrawBricks();
    DrawControlPad();
    DrawHud();
}

}  // namespace

void ShowScreen(int title) {
    if (title != 0) {
        DrawTitle();
    } else {
        DrawGameScreen();
    }
}

void DrawPillarsAndBorder() {
    // Pillars stand on odd rows and columns: i = 5, j = 4 gives x 180, y 220, which is row 11,
    // column 9.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j) {
            BlitSprite(IDB_PILLAR, 20 + 40 * j, 20 + 40 * i, 20, 20);
        }
    }
    for (int k = 0; k < 7; ++k) {
        BlitSprite(IDB_BORDER, 220, 35 * k, 20, 35);
    }
    // Only the top 15 rows of the last piece, so that the border ends at y 259.
    BlitSprite(IDB_BORDER, 220, 245, 20, 15);
    BlitSprite(IDB_HUD_LABEL, 150, 262, 35, 30);
}

void DrawBricks() {
    for (int i = 0; i < kBrickCount; ++i) {
        const int n = game.placements[i];
        int x = 0;
        int row = n / kBoardColumns;
        // Tile 13 needs no correction: quotient 1, remainder 2, so x 20, y 20. Tile 22 has
        // quotient 2 and remainder 0, which alone would give x -20 on row 2; the correction makes
        // it x 200, y 20.
        if (IsColumnTenTile(n)) {
            x += 220;
            row -= 1;
        }
        x = x + (n % kBoardColumns) * kTileSize - kTileSize;
        const int y = row * kTileSize;
        // Destroyed bricks leave a 0 in their entry, which would otherwise be drawn at x -20.
        if (n != 0) {
            BlitSprite(IDB_BRICK, x, y, kTileSize, kTileSize);
        }
        if (i == kDoorEntry) {
            game.doorX = static_cast<std::int16_t>(x);
            game.doorY = static_cast<std::int16_t>(y);
        }
    }
}

void DrawControlPad() {
    // The 32-row pictures are squeezed into the pad's 31 rows.
    for (const PadButtonInfo& button : kControlPad) {
        StretchSprite(button.picture, button.x, 262, 25, 31, 0, 0, 25, 32);
    }
}
