// The row copies under every blit: each width picks its own way of moving a row, and one of
// them depends on the processor, so every way is checked here whatever this machine picks.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/pixels.h"

namespace {

constexpr int kRows = 5;
constexpr std::size_t kInStride = 80;
constexpr std::size_t kOutStride = 96;
constexpr std::size_t kLeft = 8;  // where each row lands in its frame row
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

using RowCopy = void (*)(std::uint32_t*, std::size_t, const std::uint32_t*, std::size_t,
                         std::size_t, int);

// Copies kRows rows of count pixels into a frame with room on every side and checks that each
// row landed whole where it belongs and that nothing else in the frame changed.
void ExpectRowsCopied(RowCopy copy, std::size_t count, const std::string& way) {
    std::vector<std::uint32_t> in(kRows * kInStride);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    }
    std::vector<std::uint32_t> out(kRows * kOutStride, kUntouched);
    copy(out.data() + kLeft, kOutStride, in.data() + 3, kInStride, count, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (std::size_t x = 0; x < kOutStride; ++x) {
            const bool inside = x >= kLeft && x < kLeft + count;
            const std::uint32_t expected =
                inside ? in[row * kInStride + 3 + (x - kLeft)] : kUntouched;
            ASSERT_EQ(out[row * kOutStride + x], expected)
                << way << ", " << count << " pixels a row: row " << row << ", column " << x;
        }
    }
}

TEST(PixelRows, EveryWidthCopiesItsRowsWholeAndNothingBeside) {
    for (std::size_t count = 1; count <= 72; ++count) {
        ExpectRowsCopied(CopyPixelRows, count, "the chosen way");
        if (count >= 16 && count < 32) {
            ExpectRowsCopied(CopyRowsFromHead<64>, count, "16-byte moves");
#if defined(__x86_64__)
            if (gWideMoves) {
                ExpectRowsCopied(CopyRowsOf16To31Wide, count, "32-byte moves");
            }
#endif
        }
    }
}

}  // namespace
