// Bitmaps and blits.
//
// Promises:
// - LoadBitmapW gives a new handle to a picture compiled into the program (decoded once at
//   start; a handle is cheap). An unknown id gives a null handle, which draws nothing.
// - A bitmap selected into a memory device context is that context's surface.
// - BitBlt and StretchBlt with SRCCOPY are clipped to the source and the destination.
//   StretchBlt maps each destination pixel (dx + i, dy + j) to the source pixel
//   (sx + i * sw / dw, sy + j * sh / dh), integer and nearest; source pixels outside the
//   source surface draw nothing.
// - Negative or zero sizes, and raster operations other than SRCCOPY, draw nothing.
#pragma once

#include "platform/types.h"

constexpr DWORD SRCCOPY = 0x00CC0020;

HBITMAP LoadBitmapW(HINSTANCE instance, int id);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw,
                int sh, DWORD rop);
