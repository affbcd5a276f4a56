// Text: fonts, drawing text and formatting numbers.
//
// Promises:
// - Fonts are compiled into the program, as they were in the handheld's ROM.
//   CreateFontIndirectW picks the compiled font that matches the description (height = cell
//   height in pixels, width = average character width, weight 600 or more = bold), the
//   nearest one where none matches exactly. It costs next to nothing.
// - DrawTextW draws one line, top aligned; DT_CENTER centres it horizontally in the
//   rectangle; the text is clipped to the rectangle unless DT_NOCLIP. Glyphs are blended
//   onto what lies below; in the OPAQUE mode the text's cells are filled with the
//   background colour first: from the pen start to the end of the last advance, the font's
//   cell height tall. A length of -1 means up to the terminating zero. A character the font
//   lacks draws nothing and advances by the font's average width.
// - wsprintfW understands %d, %u, %s, %c, %%, and %W.Pf for a double (widths and
//   precisions as in printf).
#pragma once

#include "platform/types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;

HFONT CreateFontIndirectW(const LOGFONTW* description);
int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int wsprintfW(LPWSTR out, LPCWSTR format, ...);
