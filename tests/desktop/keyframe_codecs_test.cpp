// The desktop editions' keyframe codecs (zstd on Linux, zlib on Windows): what each packs comes
// back byte for byte, whatever the image, and bytes that are not one whole packed image are
// refused rather than taken for one.
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/zstd_codec.h"
#include "platform/win32/zlib_codec.h"

namespace {

// Like the machine's: long runs of alike bytes (pictures, tables) with a little in between.
MachineImage AlikeBytes(std::size_t size) {
    MachineImage image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<std::uint8_t>(i % 4096 < 4000 ? 7 : i * 31);
    }
    return image;
}

MachineImage RandomBytes(std::size_t size) {
    std::mt19937 random(26);
    MachineImage image(size);
    for (std::uint8_t& byte : image) {
        byte = static_cast<std::uint8_t>(random());
    }
    return image;
}

template <typename Codec>
class KeyframeCodecs : public testing::Test {};
using Codecs = testing::Types<ZstdCodec, ZlibCodec>;
TYPED_TEST_SUITE(KeyframeCodecs, Codecs);

TYPED_TEST(KeyframeCodecs, WhatIsPackedComesBackByteForByte) {
    struct Case {
        const char* what;
        MachineImage image;
        std::size_t mostPacked;  // bytes
    };
    const Case cases[] = {
        {"alike bytes", AlikeBytes(1 << 20), (1 << 20) / 16},
        {"bytes the codec cannot make smaller", RandomBytes(100000), 100001},
        {"an empty image", MachineImage(), 1},
    };
    TypeParam codec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> packed;
        codec.Pack(c.image, &packed);
        EXPECT_LE(packed.size(), c.mostPacked);
        MachineImage unpacked = {1, 2, 3};
        ASSERT_TRUE(codec.Unpack(packed, &unpacked));
        EXPECT_TRUE(unpacked == c.image);
    }
}

TYPED_TEST(KeyframeCodecs, WhatIsNotOneWholePackedImageIsRefused) {
    TypeParam codec;
    std::vector<std::uint8_t> good;
    codec.Pack(AlikeBytes(200000), &good);
    auto cut = [&](std::size_t bytes) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + bytes);
    };
    std::vector<std::uint8_t> unknownForm = good;
    unknownForm[0] = 0;
    std::vector<std::uint8_t> moreAfter = good;
    moreAfter.push_back(0);
    std::vector<std::uint8_t> twoFrames = good;
    twoFrames.insert(twoFrames.end(), good.begin() + 1, good.end());
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"nothing", {}},
        {"the form alone", cut(1)},
        {"the frame's header alone", cut(9)},
        {"the frame without its last byte", cut(good.size() - 1)},
        {"half the frame", cut(good.size() / 2)},
        {"an unknown form", unknownForm},
        {"a byte after the frame", moreAfter},
        {"two frames", twoFrames},
    };
    for (const auto& [what, packed] : cases) {
        MachineImage image;
        EXPECT_FALSE(codec.Unpack(packed, &image)) << what;
    }
}

}  // namespace
