#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>

const bool gWideMoves = [] {
    __builtin_cpu_init();  // before the first static constructor that asks
    return __builtin_cpu_supports("avx2") != 0;
}();

namespace {

[[gnu::target("avx2")]] void Move32(std::uint32_t* to, const std::uint32_t* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

void Move16(std::uint32_t* to, const std::uint32_t* from) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// 64 bytes from the head of a row, then the rest, `tail` bytes ending at the row's end (which
// may overlap what the head wrote).
template <int tail>
[[gnu::target("avx2")]] void CopyRowWide(std::uint32_t* out, const std::uint32_t* in,
                                         std::size_t count) {
    Move32(out, in);
    Move32(out + 8, in + 8);
    if constexpr (tail == 16) {
        Move16(out + count - 4, in + count - 4);
    } else {
        if constexpr (tail == 64) {
            Move32(out + count - 16, in + count - 16);
        }
        Move32(out + count - 8, in + count - 8);
    }
}

// Two rows a turn: the loop's own steps cost as much as a row's moves.
template <int tail>
[[gnu::target("avx2")]] void CopyRowsWide(std::uint32_t* out, std::size_t outStride,
                                          const std::uint32_t* in, std::size_t inStride,
                                          std::size_t count, int rows) {
    for (; rows >= 2; rows -= 2, out += 2 * outStride, in += 2 * inStride) {
        CopyRowWide<tail>(out, in, count);
        CopyRowWide<tail>(out + outStride, in + inStride, count);
    }
    if (rows == 1) {
        CopyRowWide<tail>(out, in, count);
    }
}

}  // namespace

void CopyRowsOf16To31Wide(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                          std::size_t inStride, std::size_t count, int rows) {
    const std::size_t rest = count * sizeof(std::uint32_t) - 64;
    if (rest <= 16) {
        CopyRowsWide<16>(out, outStride, in, inStride, count, rows);
    } else if (rest <= 32) {
        CopyRowsWide<32>(out, outStride, in, inStride, count, rows);
    } else {
        CopyRowsWide<64>(out, outStride, in, inStride, count, rows);
    }
}
#endif

PixelBox ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 int width, int height) {
    auto clamp = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::max(limit, 0)));
    };
    return {clamp(left, width), clamp(top, height), clamp(right, width), clamp(bottom, height)};
}

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void FillBox(const PixelView& view, const PixelBox& box, std::uint32_t rgb) {
    PixelBox inside = Intersect(box, {0, 0, view.width, view.height});
    if (view.pixels == nullptr || inside.Empty()) {
        return;
    }
    // One row filled, then copied: the library's copy moves more at a time than a fill loop.
    std::uint32_t* first = view.pixels + static_cast<std::size_t>(inside.top) * view.width;
    std::fill(first + inside.left, first + inside.right, rgb & 0x00FFFFFFu);
    if (inside.left == 0 && inside.right == view.width) {
        const std::size_t rowBytes = static_cast<std::size_t>(view.width) * 4;
        // Rows side by side: double the filled stretch until the box is full.
        const std::size_t total = rowBytes * static_cast<std::size_t>(inside.bottom - inside.top);
        auto* bytes = reinterpret_cast<unsigned char*>(first);
        for (std::size_t done = rowBytes; done < total; done *= 2) {
            std::memcpy(bytes + done, bytes, std::min(done, total - done));
        }
        return;
    }
    CopyPixelRows(first + view.width + inside.left, view.width, first + inside.left, 0,
                  static_cast<std::size_t>(inside.right - inside.left),
                  inside.bottom - inside.top - 1);
}

std::uint32_t BlendPixel(std::uint32_t below, std::uint32_t rgb, unsigned coverage) {
    if (coverage >= 255) {
        return rgb & 0x00FFFFFFu;
    }
    if (coverage == 0) {
        return below & 0x00FFFFFFu;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned b = (below >> shift) & 0xFFu;
        unsigned c = (rgb >> shift) & 0xFFu;
        // 255 is odd, so the exact value never ends in one half: +127 rounds to the nearest.
        unsigned mixed = (b * (255 - coverage) + c * coverage + 127) / 255;
        out |= mixed << shift;
    }
    return out;
}
