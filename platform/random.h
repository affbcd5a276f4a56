// The system's pseudo-random numbers: uniform unsigned 32-bit values. The game never seeds
// the generator; the host does, from the clock, from --seed N or from a script's seed.
//
// The sequence is part of the recorded-game format: a recording names only its seed, so the
// same seed must give the same numbers in every later version. It is PCG32 (XSH RR: 64-bit
// state, 32-bit output) with its usual seeding on the fixed stream kRandomStream; see
// docs/architecture.md. Never change it.
#pragma once

#include <cstdint>

// The stream (increment selector) every seed is used with.
inline constexpr std::uint64_t kRandomStream = 54;

std::uint32_t Random();
void SeedRandom(std::uint64_t seed);
