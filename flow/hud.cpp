#include "flow/hud.h"

#include "app/game_state.h"
#include "flow/contact.h"
#include "flow/level_complete.h"
#include "gfx/colors.h"
#include "gfx/draw.h"

namespace {

constexpr int kTimeLimit = 250;
constexpr RECT kTimeRect = {190, 262, 220, 274};
constexpr RECT kScoreRect = {190, 277, 220, 291};

void DrawPanelNumber(HDC dc, int value, RECT rect) {
    wchar_t text[16];
    wsprintfW(text, L"%d", value);
    DrawTextW(dc, text, -1, &rect, DT_LEFT | DT_TOP);
}

}  // namespace

void DrawHud() {
    // A device context of its own: the time-over handling reuses the sprite fields.
    HDC dc = GetDC(game.hwndMain);
    SetTextColor(dc, kPanelNumberText);
    SetBkColor(dc, kPanelNumberBack);
    DrawPanelNumber(dc, game.score, kScoreRect);
    DrawPanelNumber(dc, game.elapsedTime, kTimeRect);
    if (game.elapsedTime >= kTimeLimit) {
        game.timeOver = 1;
        // It acts on timeOver, shows the message and costs a life, all before this device
        // context is given back.
        CheckContact(0);
    }
    ReleaseDC(game.hwndMain, dc);
    CheckLevelComplete();
}

void ShowTimeOver() {
    DrawMessageText(L" TIME OVER", MessageFont::Message, kMessageRed, kUpperMessageRect);
}
