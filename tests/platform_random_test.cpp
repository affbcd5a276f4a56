// The system's random numbers: one seed, one sequence, pinned so that a recorded game plays
// the same boards on every machine and after every change.
#include <gtest/gtest.h>
#include <vector>

#include "platform/random.h"

namespace {

std::vector<std::uint32_t> FirstFour(std::uint64_t seed) {
    SeedRandom(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(Random());
    }
    return out;
}

TEST(PlatformRandom, SeedGivesItsOwnFixedSequence) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint32_t> first;
    };
    // Worked out with a separate implementation of xoshiro128** seeded through splitmix64.
    const Case cases[] = {
        {0, {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405}},
        {1, {0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9}},
        {20261222, {0x38a360f6, 0xc0b03893, 0x00a37af1, 0x5b65965a}},
        {UINT64_MAX, {0x1c78f79c, 0x94a7662a, 0x211f3ea0, 0x243a6ba3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(FirstFour(c.seed), c.first);
        EXPECT_EQ(FirstFour(c.seed), c.first);  // seeding again starts over
    }
}

}  // namespace
