// The system's pseudo-random numbers: uniform unsigned 32-bit values. The game never seeds
// the generator; the host does, from the clock, from --seed N or from a script's seed.
#pragma once

#include <cstdint>

std::uint32_t Random();
void SeedRandom(std::uint64_t seed);
