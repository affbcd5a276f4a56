#include "platform/sdl/scaling.h"

#include <algorithm>

#include "platform/window.h"

namespace {

// Division rounding towards minus infinity, for points left of or above the picture.
int FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return static_cast<int>(q);
}

}  // namespace

int DefaultScale(int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return kUnknownDesktopScale;
    }
    int fit = std::min(usableWidth / kClientWidth, usableHeight / kClientHeight);
    return std::clamp(fit, 1, kMaxDefaultScale);
}

int ScaleThatFits(int asked, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return asked;
    }
    int fit = std::min(usableWidth / kClientWidth, usableHeight / kClientHeight);
    return std::clamp(fit, 1, asked);
}

Viewport FitViewport(int drawableWidth, int drawableHeight) {
    Viewport v;
    v.scale = std::max(1, std::min(drawableWidth / kClientWidth, drawableHeight / kClientHeight));
    v.x = FloorDiv(drawableWidth - kClientWidth * v.scale, 2);
    v.y = FloorDiv(drawableHeight - kClientHeight * v.scale, 2);
    return v;
}

std::optional<POINT> WindowToClient(int windowX, int windowY, int windowWidth, int windowHeight,
                                    int drawableWidth, int drawableHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return std::nullopt;
    }
    int px = FloorDiv(static_cast<long long>(windowX) * drawableWidth, windowWidth);
    int py = FloorDiv(static_cast<long long>(windowY) * drawableHeight, windowHeight);
    Viewport v = FitViewport(drawableWidth, drawableHeight);
    int cx = FloorDiv(px - v.x, v.scale);
    int cy = FloorDiv(py - v.y, v.scale);
    if (cx < 0 || cy < 0 || cx >= kClientWidth || cy >= kClientHeight) {
        return std::nullopt;
    }
    return POINT{cx, cy};
}
