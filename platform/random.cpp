// The system's pseudo-random numbers: xoshiro128** (Blackman and Vigna), its 128-bit state
// filled from the seed by splitmix64. Only fixed-width integer arithmetic, so one seed gives
// one sequence on every machine.
#include "platform/random.h"

#include <array>

namespace {

using State = std::array<std::uint32_t, 4>;

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr State StateFromSeed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    return State{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                 static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// A program that never seeds gets the sequence of seed 0, from its very first call.
constinit State state = StateFromSeed(0);

}  // namespace

void SeedRandom(std::uint64_t seed) {
    state = StateFromSeed(seed);
}

std::uint32_t Random() {
    const std::uint32_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}
