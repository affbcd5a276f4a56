// Drawing straight on a surface, without handles or device contexts: how the dialogs draw
// their faces and controls (paint.cpp, text.cpp, bitmap.cpp). Not for the game.
#pragma once

#include <cstdint>

#include "platform/pixels.h"
#include "platform/resource_catalog.h"
#include "platform/types.h"

void FillSurfaceRect(Surface& surface, const RECT& rect, std::uint32_t rgb);
void DrawSurfaceText(Surface& surface, const FontResource& font, const wchar_t* text,
                     const RECT& rect, unsigned format, std::uint32_t rgb);
void DrawSurfaceIcon(Surface& surface, const IconImage& image, int x, int y, int width, int height);
int MeasureText(const FontResource& font, const wchar_t* text);
