// The resource compiler's packing of large pictures and the core's unpacking of them.
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "platform/packed_pixels.h"
#include "tools/rescomp/pixel_packer.h"

namespace {

// Sends pictures through PackPixels and back through UnpackPixels, then feeds the unpacker damaged
// bytes and wrong pixel counts that it must refuse. Unpacked sizes the output to the count asked
// for and reports the verdict through ok, so a test can check the pixels and the refusal
// separately. Noise supplies pictures with a chosen number of colours.
std::vector<std::uint32_t> Unpacked(const std::vector<std::uint8_t>& packed, std::size_t count,
                                    bool* ok) {
    std::vector<std::uint32_t> pixels(count);
    *ok = UnpackPixels(packed.data(), packed.size(), pixels.data(), count);
    return pixels;
}

std::vector<std::uint32_t> Noise(std::size_t count, std::uint32_t colours) {
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels(count);
    for (std::uint32_t& pixel : pixels) {
        // Evaluated left to right, with the mask last: for 4 colours the values are 0, 0x010203,
        // 0x020406 and 0x030609.
        pixel = random() % colours * 0x010203u & 0xFFFFFF;
    }
    return pixels;
}

}  // namespace

TEST(PixelPacking, EveryKindOfPictureComesBackPixelForPixel) {
    std::vector<std::uint32_t> bands;  // long runs: matches that overlap themselves
    for (int row = 0; row < 300; ++row) {
        // Rows are 240 pixels wide and the colour changes every 40 rows, 72000 pixels in all.
        bands.insert(bands.end(), 240, row / 40 % 2 ? 0x66FF66u : 0x80FFFFu);
    }
    std::vector<std::uint32_t> farRepeat = Noise(30000, 1u << 24);  // repeats beyond the window
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 5000);
    const struct {
        const char* what;
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        {"no pixels", {}},
        {"one pixel", {0x123456}},
        {"a plain picture", std::vector<std::uint32_t>(70000, 0x66FF66)},
        {"bands", bands},
        {"few colours", Noise(20000, 4)},
        {"noise: literals longer than 15 + 255 bytes", Noise(5000, 1u << 24)},
        {"a repeat farther back than a match reaches", farRepeat},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> packed = PackPixels(c.pixels);
        bool ok = false;
        EXPECT_EQ(Unpacked(packed, c.pixels.size(), &ok), c.pixels) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
    // At 3 bytes a pixel the bands take 216000 bytes, so the limit of 72000 * 3 / 100 = 2160 is 1
    // % of that.
    EXPECT_LT(PackPixels(bands).size(), bands.size() * 3 / 100) << "runs pack to under 1 %";
}

TEST(PixelPacking, MalformedOrMismatchedBytesAreRefused) {
    const std::vector<std::uint32_t> picture = Noise(3000, 16);
    const std::vector<std::uint8_t> packed = PackPixels(picture);
    std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    // In the handmade streams the high half of the first byte is the number of literals: 0x50
    // promises five but two follow, and 0x10 gives one byte before a match that reaches back five.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t count;
    } cases[] = {
        {"cut in half", cut, picture.size()},
        {"one pixel too many asked for", packed, picture.size() + 1},
        {"one pixel too few asked for", packed, picture.size() - 1},
        {"a match before anything is unpacked", {0x10, 0xAA, 0x05, 0x00}, 10},
        {"a distance of 0", {0x30, 1, 2, 3, 0x00, 0x00}, 10},
        {"a literal length that runs off the end", {0xF0, 0xFF}, 10},
        {"literals past the end", {0x50, 1, 2}, 10},
    };
    for (const auto& c : cases) {
        // Starts out true, so the check passes only if the unpacker really reports a refusal.
        bool ok = true;
        Unpacked(c.bytes, c.count, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
}
