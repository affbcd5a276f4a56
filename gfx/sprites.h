// The game's pictures, by resource number.
#pragma once

// An unscoped enum, so its values convert to the int id that BlitSprite and StretchSprite take.
// The numbers have gaps: 124 is followed by 126, so no id can be reached by counting on from
// another.
enum SpriteId : int {
    IDB_PLAYER = 107,
    IDB_FLOOR = 110,
    IDB_BOMB_SMALL = 111,
    IDB_PILLAR = 112,
    IDB_BRICK = 113,
    IDB_BTN_UP = 115,
    IDB_BTN_DOWN = 116,
    IDB_BTN_LEFT = 117,
    IDB_BTN_RIGHT = 118,
    IDB_BTN_BOMB = 119,
    IDB_BTN_QUIT = 121,
    IDB_BOMB_LARGE = 122,
    IDB_BLAST_CENTRE = 123,
    IDB_BLAST_LEFT = 124,
    IDB_BLAST_DOWN = 126,
    IDB_BLAST_RIGHT = 127,
    IDB_BLAST_UP = 128,
    IDB_ENEMY = 129,
    IDB_SCORE100 = 130,
    IDB_DOOR = 142,
    IDB_BORDER = 143,
    IDB_HUD_LABEL = 147,
    IDB_TRY_AGAIN = 167,
    IDB_CONGRATS = 173,
    IDB_CONTINUE = 174,
    IDB_TITLE = 176,
    IDB_HELP2 = 196,
    IDB_HELP1 = 197,
};

constexpr int IDI_APP = 189;
constexpr int IDD_ABOUT = 198;
