/*
 * Draws pictures, filled rectangles and message texts through GDI, with the handles of the drawing
 * under way held in the shared `game` object. A picture is loaded into a memory device context,
 * copied, then released again, so a second copy must not begin before the first has ended. The
 * sprite and message functions fetch the main window's device context themselves, while the title,
 * background and rectangle functions draw on the one the caller passes and leave its release to
 * the caller.
 */
#include "gfx/draw.h"

#include "app/game_state.h"
#include "gfx/colors.h"
#include "gfx/sprites.h"

namespace {

constexpr BYTE kGreekCharset = 161;

// Selects a freshly loaded picture into a memory device context beside dc.
void BeginPictureCopy(HDC dc, int id) {
    // These three fields hold one copy's state until EndPictureCopy; a nested call would overwrite
    // the handles and leak the first set.
    game.memDc = CreateCompatibleDC(dc);
    game.tmpBitmap = LoadBitmapW(game.hInst, id);
    game.oldBitmap = SelectObject(game.memDc, game.tmpBitmap);
}

void EndPictureCopy() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(game.memDc, game.oldBitmap);
    DeleteObject(game.tmpBitmap);
    DeleteDC(game.memDc);
}

// Takes the device context from its caller, so it serves both StretchSprite, which fetches the
// window's, and DrawTitlePicture, which is handed one.
void StretchPicture(HDC dc, int id, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                    int sh) {
    BeginPictureCopy(dc, id);
    StretchBlt(dc, dx, dy, dw, dh, game.memDc, sx, sy, sw, sh, SRCCOPY);
    EndPictureCopy();
}

HFONT CreateGameFont(LONG height, LONG width, LONG weight) {
    LOGFONTW description;
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfWeight = weight;
    description.lfCharSet = kGreekCharset;
    return CreateFontIndirectW(&description);
}

}  // namespace

void BlitSprite(int id, int x, int y, int width, int height) {
    game.windowDc = GetDC(game.hwndMain);
    BeginPictureCopy(game.windowDc, id);
    BitBlt(game.windowDc, x, y, width, height, game.memDc, 0, 0, SRCCOPY);
    EndPictureCopy();
    ReleaseDC(game.hwndMain, game.windowDc);
}

void StretchSprite(int id, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
    game.windowDc = GetDC(game.hwndMain);
    StretchPicture(game.windowDc, id, dx, dy, dw, dh, sx, sy, sw, sh);
    ReleaseDC(game.hwndMain, game.windowDc);
}

void DrawTitlePicture(HDC dc) {
    // From picture row 10 on, 320 rows squeezed into 304: the top ten rows never show.
    StretchPicture(dc, IDB_TITLE, 0, 0, 240, 304, 0, 10, 240, 320);
    game.titleDrawn = 1;
}

void DrawGameBackground(HDC dc) {
    GetClientRect(game.hwndMain, &game.clientRect);
    FillRectangle(dc, game.clientRect, 1, kFloorGreen, kFloorGreen);
    FillRectangle(dc, kPanelRect, 1, kPanelOutline, kPanelFill);
}

void FillRectangle(HDC dc, const RECT& rect, int penWidth, COLORREF penColor, COLORREF brushColor) {
    game.pen = CreatePen(PS_SOLID, penWidth, penColor);
    game.brush = CreateSolidBrush(brushColor);
    game.oldPen = SelectObject(dc, game.pen);
    game.oldBrush = SelectObject(dc, game.brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    // Both old objects are selected back before the deletes, so neither the pen nor the brush is
    // in use when it is deleted.
    SelectObject(dc, game.oldBrush);
    SelectObject(dc, game.oldPen);
    DeleteObject(game.brush);
    DeleteObject(game.pen);
}

void BlackOutRectangle(HDC dc, const RECT& rect) {
    game.brush = CreateSolidBrush(kBlack);
    game.oldBrush = SelectObject(dc, game.brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, game.oldBrush);
    DeleteObject(game.brush);
}

void CreateMessageFont() {
    game.messageFont = CreateGameFont(22, 12, FW_BOLD);
}

void CreateBannerFont() {
    game.bannerFont = CreateGameFont(25, 15, FW_EXTRABOLD);
}

void DrawMessageText(const wchar_t* text, MessageFont font, COLORREF color, const RECT& rect) {
    game.textDc = GetDC(game.hwndMain);
    SetBkMode(game.textDc, TRANSPARENT);
    SetTextColor(game.textDc, color);
    // Remembers whichever font the branch below creates, so that one DeleteObject serves both.
    HFONT created;
    if (font == MessageFont::Banner) {
        CreateBannerFont();
        created = game.bannerFont;
    } else {
        CreateMessageFont();
        created = game.messageFont;
    }
    SelectObject(game.textDc, created);
    SetRect(&game.textRect, rect.left, rect.top, rect.right, rect.bottom);
    // The length of -1 makes DrawTextW read up to the terminating null, so text must be
    // null-terminated.
    DrawTextW(game.textDc, text, -1, &game.textRect, DT_CENTER);
    DeleteObject(created);
    ReleaseDC(game.hwndMain, game.textDc);
}
