// Integer scaling of the 240 x 294 picture inside the window: the default window size, where
// the picture sits in the drawable, the scaled picture itself, and which client pixel a point
// of the window falls on.
// Pure arithmetic, so that it can be checked without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/types.h"

// Largest scale the window may open at.
constexpr int kMaxDefaultScale = 3;
// Scale used when the size of the desktop cannot be known.
constexpr int kUnknownDesktopScale = 2;

// The largest whole multiple of the picture that fits the usable desktop area, from 1 to
// kMaxDefaultScale; kUnknownDesktopScale when the area is unknown (zero or negative).
int DefaultScale(int usableWidth, int usableHeight);

// A scale asked for on the command line, brought down to the largest whole multiple that
// fits the usable area (at least 1); unchanged when it fits or the area is unknown.
int ScaleThatFits(int asked, int usableWidth, int usableHeight);

// Where the picture is drawn in a drawable of the given size, in drawable pixels: the largest
// whole scale that fits (at least 1), centred.
struct Viewport {
    int x = 0;
    int y = 0;
    int scale = 1;
};
Viewport FitViewport(int drawableWidth, int drawableHeight);

// Writes the 240 x 294 picture `frame` (row-major) scale times larger, each pixel a scale x
// scale block, to `out`, whose rows are outPitch pixels apart: each picture row is widened once
// and that row copied for the other scale - 1.
void ScaleUp(const std::uint32_t* frame, int scale, std::uint32_t* out, std::size_t outPitch);

// The client pixel under a point of the window. Window points and drawable pixels differ on
// high-density displays; the point is converted to drawable pixels first. Points on the bars
// around the picture give nothing.
std::optional<POINT> WindowToClient(int windowX, int windowY, int windowWidth, int windowHeight,
                                    int drawableWidth, int drawableHeight);
