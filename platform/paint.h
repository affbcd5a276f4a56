// Painting and device contexts: the drawing surfaces of windows and memory, pens, brushes,
// filled rectangles and the drawing objects' lifetime.
//
// Promises:
// - A window's device context (GetDC, BeginPaint) draws straight into its 240 x 294
//   framebuffer of 32-bit pixels; what is drawn shows on the next presentation. Drawing
//   outside the client area draws nothing.
// - A new device context has a black 1-pixel pen, a white brush, black text, a white text
//   background, the opaque background mode and the system font selected.
// - SelectObject puts an object into a device context and returns the one it replaces.
//   DeleteObject frees a pen, brush, font or bitmap; DeleteDC a memory device context.
// - Rectangle(l, t, r, b): right and bottom exclusive. A 1-pixel pen draws on the outermost
//   pixels (x = l, x = r - 1, y = t, y = b - 1) and the brush fills inside; wider pens are
//   centred on that outline: width w covers outline - (w - 1) / 2 .. outline + w / 2 on
//   every edge. An empty or inverted rectangle draws nothing.
// - Calls given a null, stale or wrong handle do nothing and return null or 0.
#pragma once

#include "platform/types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

constexpr int PS_SOLID = 0;

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
BOOL DeleteObject(HGDIOBJ object);

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);

// The colour of one pixel of a device context's surface, or 0xFFFFFFFF outside it.
COLORREF GetPixel(HDC dc, int x, int y);
