// Hooks between the services of the platform core. Not for the game.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resource_catalog.h"
#include "platform/types.h"

// A drawing surface: a window's framebuffer, a dialog's surface or a bitmap.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major
};

// window.cpp
void ValidateWindow(HWND window);  // BeginPaint

// gdi_objects.cpp: the window's device contexts draw nothing once it is gone.
void ForgetSurfaceOf(HWND window);

// resources.cpp
const BitmapResource* FindBitmapResource(int id);
const DialogResource* FindDialogResource(int id);
const FontResource* SystemFont();
const FontResource* DialogFont();
// The font nearest to a description: an exact match, else the nearest height, then weight,
// then average width (ties: the earlier font). Height or width 0: any; weight 0: regular.
const FontResource* NearestFont(int height, int width, int weight);
// The icon a LoadIconW handle names, or null.
const IconResource* IconFromHandle(HICON icon);
// Makes the look-ups read another catalogue (a test's own); null goes back to kResourceCatalog.
void UseResourceCatalog(const ResourceCatalog* catalog);

// paint.cpp, bitmap.cpp, text.cpp: drawing on a surface without handles, for dialogs.
void FillSurfaceRect(Surface& surface, const RECT& rect, std::uint32_t rgb);
void DrawSurfaceText(Surface& surface, const FontResource& font, const wchar_t* text,
                     const RECT& rect, unsigned format, std::uint32_t rgb);
void DrawSurfaceIcon(Surface& surface, const IconImage& image, int x, int y, int width, int height);
int MeasureText(const FontResource& font, const wchar_t* text);

// Drops every drawing object (ResetPlatform).
void ResetDrawingObjects();
