// The pixel buffers the drawing calls work on, whatever owns them (a window's framebuffer, a
// dialog's surface, a bitmap), boxes clipped to them, and the step from the system's colour
// words (COLORREF, 0x00BBGGRR) to the buffers' pixels (0x00RRGGBB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/types.h"

// A drawing surface: a window's framebuffer, a dialog's surface or a bitmap.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major
};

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
inline PixelView ViewOf(Surface& surface) {
    // Unsigned, a negative size is far beyond any buffer.
    const std::size_t wanted = std::size_t{static_cast<std::uint32_t>(surface.width)} *
                               static_cast<std::uint32_t>(surface.height);
    if (surface.pixels.size() < wanted || wanted == 0) [[unlikely]] {
        return {};
    }
    return {surface.pixels.data(), surface.width, surface.height};
}

// The box (left, top) .. (right, bottom), given in any range, cut to 0 .. width x 0 .. height.
PixelBox ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 int width, int height);
PixelBox Intersect(const PixelBox& a, const PixelBox& b);

// Copies `bytes` bytes (a multiple of 16) 16 at a time: a size fixed here, so the compiler
// writes it out in full with vector moves (one memcpy of it may become a string instruction,
// slow to start for so little).
template <std::size_t bytes>
inline void CopyFixed(std::uint32_t* out, const std::uint32_t* in) {
    static_assert(bytes % 16 == 0);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < bytes / 16; ++i) {
        std::memcpy(out + 4 * i, in + 4 * i, 16);
    }
}

// Copies `rows` rows of count pixels (rows outStride and inStride pixels apart) between two
// buffers that do not overlap as two copies of fixed sizes: the first `head` bytes of a row and
// its last `tail`, which together cover it.
template <std::size_t head, std::size_t tail>
inline void CopyRowsHeadAndTail(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                                std::size_t inStride, std::size_t count, int rows) {
    constexpr std::size_t kTailPixels = tail / sizeof(std::uint32_t);
    for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
        CopyFixed<head>(out, in);
        CopyFixed<tail>(out + count - kTailPixels, in + count - kTailPixels);
    }
}

// The same for rows of head / 4 to 2 * head / 4 pixels: the smallest tail that covers the rest.
template <std::size_t head>
inline void CopyRowsFromHead(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                             std::size_t inStride, std::size_t count, int rows) {
    const std::size_t rest = count * sizeof(std::uint32_t) - head;
    if constexpr (head >= 128) {
        if (rest > 64) {
            return CopyRowsHeadAndTail<head, 128>(out, outStride, in, inStride, count, rows);
        }
    }
    if constexpr (head >= 64) {
        if (rest > 32) {
            return CopyRowsHeadAndTail<head, 64>(out, outStride, in, inStride, count, rows);
        }
    }
    if constexpr (head >= 32) {
        if (rest > 16) {
            return CopyRowsHeadAndTail<head, 32>(out, outStride, in, inStride, count, rows);
        }
    }
    CopyRowsHeadAndTail<head, 16>(out, outStride, in, inStride, count, rows);
}

#if defined(__x86_64__)
// Where the processor has 32-byte moves, rows of 16 to 31 pixels (a sprite's 20) are copied
// with them: half as many moves (pixels.cpp).
extern const bool gWideMoves;
void CopyRowsOf16To31Wide(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                          std::size_t inStride, std::size_t count, int rows);
#endif

// The ways of copying rows, by their width; each chosen once for all the rows (pixels.cpp).
void CopyLongRows(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                  std::size_t inStride, std::size_t count, int rows);  // over 64 pixels
void CopyRowsOf32To64(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                      std::size_t inStride, std::size_t count, int rows);
void CopyRowsOf16To31(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                      std::size_t inStride, std::size_t count, int rows);
void CopyShortRows(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                   std::size_t inStride, std::size_t count, int rows);  // under 16 pixels

// Copies `rows` rows of count pixels, rows outStride and inStride pixels apart, between two
// buffers that do not overlap. Short rows (a sprite's) are copied in place, where calling the
// library costs more than the copy itself; the way is chosen here, where the width is often
// known, and the copy is a call straight to it.
[[gnu::always_inline]] inline void CopyPixelRows(std::uint32_t* out, std::size_t outStride,
                                                 const std::uint32_t* in, std::size_t inStride,
                                                 std::size_t count, int rows) {
    if (count - 16 < 16) {
#if defined(__x86_64__)
        if (gWideMoves) {
            return CopyRowsOf16To31Wide(out, outStride, in, inStride, count, rows);
        }
#endif
        return CopyRowsOf16To31(out, outStride, in, inStride, count, rows);
    }
    if (count > 64) {
        return CopyLongRows(out, outStride, in, inStride, count, rows);
    }
    if (count >= 32) {
        return CopyRowsOf32To64(out, outStride, in, inStride, count, rows);
    }
    CopyShortRows(out, outStride, in, inStride, count, rows);
}

// One row of count pixels between two buffers that do not overlap.
inline void CopyPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
    CopyPixelRows(out, 0, in, 0, count, 1);
}

// Fills the part of the box inside the view.
void FillBox(const PixelView& view, const PixelBox& box, std::uint32_t rgb);

// One channel-wise blend of rgb over below with coverage 0..255:
// below + (rgb - below) * coverage / 255, rounded to the nearest.
std::uint32_t BlendPixel(std::uint32_t below, std::uint32_t rgb, unsigned coverage);
