/*
 * Blits floor before player, since after a 2-pixel step the two squares overlap.
 */
#include "player/player_drawing.h"

#include "app/game_state.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"

void DrawPlayer() {
    BlitSprite(IDB_FLOOR, game.prevPlayerX, game.prevPlayerY, 20, 20);
    BlitSprite(IDB_PLAYER, game.playerX, game.playerY, 20, 20);
}
