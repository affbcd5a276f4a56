// The pixel buffers the drawing calls work on, whatever owns them (a window's framebuffer, a
// dialog's surface, a bitmap), boxes clipped to them, and the step from the system's colour
// words (COLORREF, 0x00BBGGRR) to the buffers' pixels (0x00RRGGBB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/internal.h"
#include "platform/types.h"

struct PixelView {
    std::uint32_t* pixels = nullptr;  // row-major, width * height
    int width = 0;
    int height = 0;
};

struct ConstPixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// A box of pixels, right and bottom exclusive. Empty when right <= left or bottom <= top.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

constexpr std::uint32_t RgbFromColorRef(COLORREF color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
// Swapping red and blue undoes itself.
constexpr COLORREF ColorRefFromRgb(std::uint32_t rgb) {
    return RgbFromColorRef(rgb);
}

// The surface's pixels; an empty view when the surface's buffer is smaller than its size says.
PixelView ViewOf(Surface& surface);

// The box (left, top) .. (right, bottom), given in any range, cut to 0 .. width x 0 .. height.
PixelBox ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 int width, int height);
PixelBox Intersect(const PixelBox& a, const PixelBox& b);

// The first and the last `bytes` bytes of a run of count pixels at least that long, which
// together cover it: two copies of a size known here, which the compiler writes out in full.
template <std::size_t bytes>
inline void CopyEnds(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
    constexpr std::size_t kPixels = bytes / sizeof(std::uint32_t);
    std::memcpy(out, in, bytes);
    std::memcpy(out + count - kPixels, in + count - kPixels, bytes);
}

// Copies count pixels between two buffers that do not overlap. Short runs (a sprite's row) are
// copied in place, where calling the library costs more than the copy itself.
inline void CopyPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
    if (count > 64) {
        std::memcpy(out, in, count * sizeof(std::uint32_t));
    } else if (count >= 32) {
        CopyEnds<128>(out, in, count);
    } else if (count >= 16) {
        CopyEnds<64>(out, in, count);
    } else if (count >= 8) {
        CopyEnds<32>(out, in, count);
    } else if (count >= 4) {
        CopyEnds<16>(out, in, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = in[i];
        }
    }
}

// Fills the part of the box inside the view.
void FillBox(const PixelView& view, const PixelBox& box, std::uint32_t rgb);

// One channel-wise blend of rgb over below with coverage 0..255:
// below + (rgb - below) * coverage / 255, rounded to the nearest.
std::uint32_t BlendPixel(std::uint32_t below, std::uint32_t rgb, unsigned coverage);
