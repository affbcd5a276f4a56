// PCG32, XSH RR: a 64-bit linear congruential state, each output a xorshift of its high bits
// rotated by its top five bits. Only fixed-width unsigned arithmetic, so one seed gives one
// sequence on every machine.
#include "platform/random.h"

#include "platform/machine_parts.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;

struct Generator {
    std::uint64_t state;
    std::uint64_t increment;  // odd: the stream
};
static_assert(SizeAsVisited<Generator>(16), "Generator changed: VisitRandom must name each field");

constexpr std::uint32_t Step(Generator& g) {
    const std::uint64_t old = g.state;
    g.state = old * kMultiplier + g.increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

// The usual seeding: state 0, one step, add the seed, one more step.
constexpr Generator FromSeed(std::uint64_t seed) {
    Generator g{0, (kRandomStream << 1) | 1};
    Step(g);
    g.state += seed;
    Step(g);
    return g;
}

// A program that never seeds gets the sequence of seed 0, from its very first call.
constinit Generator generator = FromSeed(0);

}  // namespace

void SeedRandom(std::uint64_t seed) {
    generator = FromSeed(seed);
}

std::uint32_t Random() {
    return Step(generator);
}

void VisitRandom(ImageIo& io) {
    io.Field(generator.state);
    io.Field(generator.increment);
}
