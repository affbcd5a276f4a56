// The system's random numbers: one seed, one sequence, pinned so that a recorded game plays
// the same boards on every machine and after every change.
#include <gtest/gtest.h>
#include <vector>

#include "platform/random.h"

namespace {

std::vector<std::uint32_t> FirstFour(std::uint64_t seed) {
    SeedRandom(seed);
    std::vector<std::uint32_t> out(4);
    for (std::uint32_t& value : out) {
        value = Random();
    }
    return out;
}

TEST(PlatformRandom, SeedGivesItsOwnFixedSequence) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint32_t> first;
    };
    // Worked out once with a separate implementation of PCG32 (XSH RR, the usual seeding, stream
    // 54); seed 42 on that stream is the generator's published reference sequence.
    const Case cases[] = {
        {0, {0x47c28b93, 0xb98f6a27, 0x7d3dcb1e, 0xf0761116}},
        {1, {0x9b6bdda9, 0x0c31fc48, 0xce97f8ef, 0x822c03d4}},
        {42, {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293}},
        {20261222, {0xb5335ca9, 0xb4ad9256, 0x63647939, 0x09c1fc43}},
        {UINT64_MAX, {0x11526277, 0xe6d82672, 0xaf1798ba, 0xd0751021}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(FirstFour(c.seed), c.first);
        EXPECT_EQ(FirstFour(c.seed), c.first);  // seeding again starts over
    }
}

}  // namespace
