/*
 * The arithmetic between picture pixels, drawable pixels and window points, all with whole scale
 * factors. FitViewport is the common ground: drawing places the picture by it and WindowToClient
 * inverts it, so a click lands on the pixel that was drawn there. Any change to the placement must
 * go through that function, or the two drift apart.
 */
#include "platform/sdl/scaling.h"

#include <algorithm>
#include <cstring>

#include "platform/window.h"

namespace {

// Division rounding towards minus infinity, for points left of or above the picture.
int FloorDiv(long long a, long long b) {
    long long q = a / b;
    // C++ division truncates towards zero: -1 / 2 gives 0 with remainder -1, and the differing
    // signs bring it down to -1.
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
    // The tighter direction decides: an area of 800 x 600 gives 3 across and 2 down, so 2.
    int fit = std::min(usableWidth / kClientWidth, usableHeight / kClientHeight);
    return std::clamp(fit, 1, kMaxDefaultScale);
}

int ScaleThatFits(int asked, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return asked;
    }
    int fit = std::min(usableWidth / kClientWidth, usableHeight / kClientHeight);
    // The clamp needs asked to be at least 1, its lower bound.
    return std::clamp(fit, 1, asked);
}

Viewport FitViewport(int drawableWidth, int drawableHeight) {
    Viewport v;
    v.scale = std::max(1, std::min(drawableWidth / kClientWidth, drawableHeight / kClientHeight));
    // A 1000 x 700 drawable gets scale 2, a 480 x 588 picture, and offsets 260 and 56. A drawable
    // smaller than the picture gets negative offsets, which callers must expect.
    v.x = FloorDiv(drawableWidth - kClientWidth * v.scale, 2);
    v.y = FloorDiv(drawableHeight - kClientHeight * v.scale, 2);
    return v;
}

namespace {

// One picture row, each pixel written scale times; the usual scales with the count fixed here.
template <int scale>
void WidenRow(const std::uint32_t* in, std::uint32_t* out) {
    for (int x = 0; x < kClientWidth; ++x) {
        for (int k = 0; k < scale; ++k) {
            out[x * scale + k] = in[x];
        }
    }
}

void WidenRow(const std::uint32_t* in, int scale, std::uint32_t* out) {
    switch (scale) {
        case 1:
            std::memcpy(out, in, kClientWidth * sizeof(std::uint32_t));
            return;
        case 2:
            return WidenRow<2>(in, out);
        case 3:
            return WidenRow<3>(in, out);
        default:
            for (int x = 0; x < kClientWidth; ++x) {
                std::fill(out + x * scale, out + (x + 1) * scale, in[x]);
            }
    }
}

}  // namespace

void ScaleUp(const std::uint32_t* frame, int scale, std::uint32_t* out, std::size_t outPitch) {
    const std::size_t width = static_cast<std::size_t>(kClientWidth) * scale;
    for (int y = 0; y < kClientHeight; ++y) {
        std::uint32_t* first = out + static_cast<std::size_t>(y) * scale * outPitch;
        WidenRow(frame + static_cast<std::size_t>(y) * kClientWidth, scale, first);
        for (int k = 1; k < scale; ++k) {
            // Copies only the picture's width, so whatever lies between it and the end of an
            // output row is left alone. outPitch must be at least that width.
            std::memcpy(first + k * outPitch, first, width * sizeof(std::uint32_t));
        }
    }
}

std::optional<POINT> WindowToClient(int windowX, int windowY, int windowWidth, int windowHeight,
                                    int drawableWidth, int drawableHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return std::nullopt;
    }
    // The product is formed in long long so that large coordinates cannot overflow before the
    // division.
    int px = FloorDiv(static_cast<long long>(windowX) * drawableWidth, windowWidth);
    int py = FloorDiv(static_cast<long long>(windowY) * drawableHeight, windowHeight);
    Viewport v = FitViewport(drawableWidth, drawableHeight);
    // Rounding down matters here: a point one drawable pixel left of the picture gives -1 / 2,
    // which must become -1 and be rejected, not 0 and hit the first column.
    int cx = FloorDiv(px - v.x, v.scale);
    int cy = FloorDiv(py - v.y, v.scale);
    if (cx < 0 || cy < 0 || cx >= kClientWidth || cy >= kClientHeight) {
        return std::nullopt;
    }
    return POINT{cx, cy};
}
