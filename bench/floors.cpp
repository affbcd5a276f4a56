/*
 * Does the plain memory work that the game's drawing and messaging are timed against. The
 * constructors prepare pictures, pixel lists and the ring, so that Copy, Blend and RoundTrip spend
 * their time on the measured work alone. Each object keeps its own buffers between calls, and
 * repeated calls work on what the last one left.
 */
#include "bench/floors.h"

#include <cstring>

#include "platform/platform.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kClientWidth) * kClientHeight;
constexpr int kSprite = 20;

// A sprite's rows moved as the game moves them: where the processor has 32-byte moves (asked
// once, as the game asks), two of them and a 16-byte one for each 80-byte row, else the
// library's copy of a size known here, which becomes 16-byte moves.
void CopyRows(std::uint32_t* out, const std::uint32_t* in) {
    for (int row = 0; row < kSprite; ++row, out += kClientWidth, in += kSprite) {
        std::memcpy(out, in, kSprite * sizeof(std::uint32_t));
    }
}

#if defined(__x86_64__)
// Each row is 8 + 8 + 4 pixels, or 32 + 32 + 16 bytes. The unaligned forms are needed because x
// may start a row at any pixel. Call it only when gWide is true, since other processors lack these
// instructions.
[[gnu::target("avx2")]] void CopyRowsWide(std::uint32_t* out, const std::uint32_t* in) {
    for (int row = 0; row < kSprite; ++row, out += kClientWidth, in += kSprite) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)));
    }
}

// Set once before main runs; the init call fills in the processor data that the check reads.
const bool gWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

SpriteCopyFloor::SpriteCopyFloor() : sprite_(kSprite * kSprite), frame_(kFramePixels) {
    for (std::size_t i = 0; i < sprite_.size(); ++i) {
        // Gives neighbouring pixels different colours: pixel 1 is 0x010203, and the mask cuts the
        // last one, 399, from 0x019222AD to 0x009222AD.
        sprite_[i] = static_cast<std::uint32_t>(i * 0x010203u) & 0x00FFFFFFu;
    }
}

// The whole 20 x 20 square must lie inside the frame, as x and y are not checked.
void SpriteCopyFloor::Copy(int x, int y) {
    std::uint32_t* out = &frame_[static_cast<std::size_t>(y) * kClientWidth + x];
#if defined(__x86_64__)
    if (gWide) {
        return CopyRowsWide(out, sprite_.data());
    }
#endif
    CopyRows(out, sprite_.data());
}

BlendFloor::BlendFloor(const std::vector<std::uint32_t>& inked)
    : frame_(kFramePixels, 0x0066FF66u) {
    // The second bound keeps every stored offset inside frame_, even if the picture is larger.
    for (std::size_t i = 0; i < inked.size() && i < kFramePixels; ++i) {
        std::uint32_t coverage = (inked[i] >> 16) & 0xFFu;
        if (coverage != 0) {
            inked_.push_back({static_cast<std::uint32_t>(i), coverage});
        }
    }
}

void BlendFloor::Blend(std::uint32_t rgb) {
    for (const Inked& pixel : inked_) {
        if (pixel.coverage == 255) {
            frame_[pixel.offset] = rgb;
            continue;
        }
        std::uint32_t below = frame_[pixel.offset];
        std::uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            unsigned b = (below >> shift) & 0xFFu;
            unsigned t = (rgb >> shift) & 0xFFu;
            // Adding 127 rounds to the nearest value: 102 under 0 at coverage 128 gives (102 * 127
            // + 127) / 255 = 51.
            mixed |= ((b * (255 - pixel.coverage) + t * pixel.coverage + 127) / 255) << shift;
        }
        frame_[pixel.offset] = mixed;
    }
}

// The size must stay a power of two, because the masks in RoundTrip stand in for a remainder. The
// procedure adds up message values, so two trips with message 5 make Handled() return 10.
QueueFloor::QueueFloor()
    : ring_(16),
      procedure_([](QueueFloor& self, const Message& m) { self.handled_ += m.message; }) {}

void QueueFloor::RoundTrip(std::uint32_t message) {
    // The free slot lies count_ places after the head and wraps: with the head at 15 and nothing
    // waiting, slot 15 is filled and the head then moves to 0.
    ring_[(head_ + count_) & (ring_.size() - 1)] = Message{1, message, 0, 0};
    ++count_;
    Message taken = ring_[head_];
    head_ = (head_ + 1) & (ring_.size() - 1);
    --count_;
    procedure_(*this, taken);
}
