// The pixel work every drawing call comes down to: rows copied by their width (with 32-byte
// moves where the processor has them, chosen once as the program starts), boxes clipped and
// filled, and coverage blended, on any buffer a view shows.
#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>

// Set during static initialization; until then it reads false, so an earlier static constructor
// simply gets the narrower routes. The AVX2 functions must be entered only when it is true, since
// other processors would fault on their instructions.
const bool gWideMoves = [] {
    __builtin_cpu_init();  // before the first static constructor that asks
    return __builtin_cpu_supports("avx2") != 0;
}();

namespace {

// Uses unaligned loads and stores because rows start at arbitrary pixels. Being compiled for AVX2,
// it can be inlined only into functions with the same target.
[[gnu::target("avx2"), gnu::always_inline]] inline void Move32(std::uint32_t* to,
                                                               const std::uint32_t* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

[[gnu::always_inline]] inline void Move16(std::uint32_t* to, const std::uint32_t* from) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// 64 bytes from the head of a row, then the rest, `tail` bytes ending at the row's end (which
// may overlap what the head wrote).
template <int tail>
[[gnu::target("avx2"), gnu::always_inline]] inline void CopyRowWide(std::uint32_t* out,
                                                                    const std::uint32_t* in,
                                                                    std::size_t count) {
    Move32(out, in);
    Move32(out + 8, in + 8);
    // The tail is placed by counting back from the row's end. With count 20 the 16-byte tail
    // writes pixels 16 to 19; with 22 the 32-byte tail writes 14 to 21, repeating two; with 31 the
    // 64-byte tail writes 15 to 30.
    if constexpr (tail == 16) {
        Move16(out + count - 4, in + count - 4);
    } else {
        if constexpr (tail == 64) {
            Move32(out + count - 16, in + count - 16);
        }
        Move32(out + count - 8, in + count - 8);
    }
}

// Two rows a turn: the loop's own steps cost as much as a row's moves. An odd row goes
// first, so that the loop is all that is left.
template <int tail>
[[gnu::target("avx2"), gnu::always_inline]] inline void CopyRowsWide(std::uint32_t* out,
                                                                     std::size_t outStride,
                                                                     const std::uint32_t* in,
                                                                     std::size_t inStride,
                                                                     std::size_t count, int rows) {
    // Also keeps a negative odd count from copying a row in the next test.
    if (rows <= 0) {
        return;
    }
    if ((rows & 1) != 0) {
        CopyRowWide<tail>(out, in, count);
        out += outStride;
        in += inStride;
    }
    for (int pairs = rows >> 1; pairs > 0; --pairs, out += 2 * outStride, in += 2 * inStride) {
        CopyRowWide<tail>(out, in, count);
        CopyRowWide<tail>(out + outStride, in + inStride, count);
    }
}

}  // namespace

namespace {

// A row of one colour, 32 bytes a store: where the last store would run past the end it is
// put to end there instead, over pixels already filled.
[[gnu::target("avx2")]] void FillRowWide(std::uint32_t* out, std::size_t count, std::uint32_t rgb) {
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(rgb));
    // Below 8 pixels, a store placed to end at the row's end would begin before its start.
    if (count < 8) {
        std::fill_n(out, count, rgb);
        return;
    }
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), colour);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), colour);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), colour);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 24), colour);
    }
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), colour);
    }
    // For count 45 the loops fill 0 to 31 and 32 to 39, and this store covers 37 to 44.
    if (i < count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count - 8), colour);
    }
}

}  // namespace

[[gnu::noinline, gnu::target("avx2")]] void CopyRowsOf16To31Wide(std::uint32_t* out,
                                                                 std::size_t outStride,
                                                                 const std::uint32_t* in,
                                                                 std::size_t inStride,
                                                                 std::size_t count, int rows) {
    // Needs count from 16 to 31: a smaller one would wrap around to a huge rest. At exactly 16 the
    // rest is 0 and the 16-byte tail just copies pixels 12 to 15 again.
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

[[gnu::noinline]] void CopyLongRows(std::uint32_t* out, std::size_t outStride,
                                    const std::uint32_t* in, std::size_t inStride,
                                    std::size_t count, int rows) {
    for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
        std::memcpy(out, in, count * sizeof(std::uint32_t));
    }
}

[[gnu::noinline]] void CopyRowsOf32To64(std::uint32_t* out, std::size_t outStride,
                                        const std::uint32_t* in, std::size_t inStride,
                                        std::size_t count, int rows) {
    // The head is 32 pixels, and the tail is chosen from what remains: 40 pixels leave 32 bytes,
    // so a 32-byte tail; 50 leave 72, so a 128-byte tail over pixels 18 to 49.
    CopyRowsFromHead<128>(out, outStride, in, inStride, count, rows);
}

[[gnu::noinline]] void CopyRowsOf16To31(std::uint32_t* out, std::size_t outStride,
                                        const std::uint32_t* in, std::size_t inStride,
                                        std::size_t count, int rows) {
    CopyRowsFromHead<64>(out, outStride, in, inStride, count, rows);
}

[[gnu::noinline]] void CopyShortRows(std::uint32_t* out, std::size_t outStride,
                                     const std::uint32_t* in, std::size_t inStride,
                                     std::size_t count, int rows) {
    // Each head must fit inside the row, hence the steps at 8 and 4 pixels. A row of 5 is copied
    // as pixels 0 to 3 and then 1 to 4. Under 4 even one 16-byte move would overrun, so pixels go
    // singly, and a count of 0 copies nothing.
    if (count >= 8) {
        CopyRowsFromHead<32>(out, outStride, in, inStride, count, rows);
    } else if (count >= 4) {
        CopyRowsFromHead<16>(out, outStride, in, inStride, count, rows);
    } else {
        for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = in[i];
            }
        }
    }
}

PixelBox ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 int width, int height) {
    // The limit is raised to at least 0 because std::clamp requires its low bound not to exceed
    // the high one. With width 240, a span of -5 to 300 becomes 0 to 240, while 250 to 300 becomes
    // 240 to 240, which is empty. Clamping keeps order, so an inverted box never turns into a
    // drawable one.
    auto clamp = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::max(limit, 0)));
    };
    return {clamp(left, width), clamp(top, height), clamp(right, width), clamp(bottom, height)};
}

// Boxes that do not meet give right below left or bottom below top, so check Empty() before using
// the differences as sizes.
PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

namespace {

// count pixels of one colour in a row.
void FillRow(std::uint32_t* out, std::size_t count, std::uint32_t rgb) {
#if defined(__x86_64__)
    if (count >= 1024) {
        // The instruction advances the pointer and counts down the counter, so both are read-write
        // operands; the memory clobber tells the compiler that pixels changed behind its back.
        asm volatile("rep stosl" : "+D"(out), "+c"(count) : "a"(rgb) : "memory");
        return;
    }
    if (gWideMoves) {
        return FillRowWide(out, count, rgb);
    }
#endif
    std::fill_n(out, count, rgb);
}

}  // namespace

void FillBox(const PixelView& view, const PixelBox& box, std::uint32_t rgb) {
    // Clips again whatever the caller passed, so the pointer arithmetic and the unsigned sizes
    // below cannot go negative.
    PixelBox inside = Intersect(box, {0, 0, view.width, view.height});
    if (view.pixels == nullptr || inside.Empty()) {
        return;
    }
    rgb &= 0x00FFFFFFu;
    std::uint32_t* first = view.pixels + static_cast<std::size_t>(inside.top) * view.width;
    const std::size_t rows = static_cast<std::size_t>(inside.bottom - inside.top);
    // A view has no stride apart from its width, so full-width rows are contiguous. Filling 240 x
    // 294 this way is one run of 70560 pixels, which reaches the long-run route that single rows
    // of 240 would not.
    if (inside.left == 0 && inside.right == view.width) {
        // Rows side by side: one stretch.
        return FillRow(first, rows * static_cast<std::size_t>(view.width), rgb);
    }
    const std::size_t count = static_cast<std::size_t>(inside.right - inside.left);
    std::uint32_t* out = first + inside.left;
    if (count < 8) {
        // A thin box (a pen's edge): pixel by pixel, down its rows.
        for (std::size_t row = 0; row < rows; ++row, out += view.width) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = rgb;
            }
        }
        return;
    }
    for (std::size_t row = 0; row < rows; ++row, out += view.width) {
        FillRow(out, count, rgb);
    }
}

std::uint32_t BlendPixel(std::uint32_t below, std::uint32_t rgb, unsigned coverage) {
    // Full coverage returns early, which also keeps 255 - coverage below from wrapping for larger
    // values.
    if (coverage >= 255) {
        return rgb & 0x00FFFFFFu;
    }
    if (coverage == 0) {
        return below & 0x00FFFFFFu;
    }
    std::uint32_t out = 0;
    // Blends blue, green and red in turn. Channel values 100 below and 200 above with coverage 201
    // give (5400 + 40200 + 127) / 255 = 179. The result never exceeds 255, so no channel spills
    // into the next, and the top byte stays 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned b = (below >> shift) & 0xFFu;
        unsigned c = (rgb >> shift) & 0xFFu;
        // 255 is odd, so the exact value never ends in one half: +127 rounds to the nearest.
        unsigned mixed = (b * (255 - coverage) + c * coverage + 127) / 255;
        out |= mixed << shift;
    }
    return out;
}
