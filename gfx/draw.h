// The drawing sequences every screen is made of: pictures copied one at a time, filled
// rectangles and message texts, each taking and giving back its own device context and
// drawing objects. Nothing is kept between two calls: every copy loads its picture again.
#pragma once

#include "platform/platform.h"

// Copies the top-left width x height pixels of picture `id` unscaled to (x, y).
void BlitSprite(int id, int x, int y, int width, int height);
// Copies the source rectangle (sx, sy, sw x sh) of picture `id` scaled onto (dx, dy, dw x dh).
void StretchSprite(int id, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
// The title picture onto dc, which records that the title has been drawn.
void DrawTitlePicture(HDC dc);
// The game screen's background onto dc: the whole client area floor green, and the panel.
void DrawGameBackground(HDC dc);
// The control panel under the board, outlined, behind the pad and the numbers.
constexpr RECT kPanelRect = {0, 261, 240, 294};
// Draws rect on dc with a solid pen of penWidth and penColor and a solid brush of brushColor.
void FillRectangle(HDC dc, const RECT& rect, int penWidth, COLORREF penColor, COLORREF brushColor);
// Draws rect on dc with a black brush, outlined by the device context's own pen.
void BlackOutRectangle(HDC dc, const RECT& rect);
// Fill the message and banner font fields with a new font; the caller selects it, draws one
// text and deletes it.
void CreateMessageFont();
void CreateBannerFont();
// Draws one message text centred on the top line of rect, with no background.
enum class MessageFont { Message, Banner };
void DrawMessageText(const wchar_t* text, MessageFont font, COLORREF color, const RECT& rect);
// The two lines the messages go on.
constexpr RECT kUpperMessageRect = {0, 35, 240, 80};
constexpr RECT kLowerMessageRect = {0, 150, 240, 250};
