#include "engine/core/Random.h"

#include <bit>
#include <limits>

namespace Engine {

namespace {

// Spreads one 64-bit seed over the four words of state, so that nearby seeds give unrelated
// sequences and no seed gives the all-zero state the generator cannot leave.
std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    for (std::uint64_t& word : _state) word = SplitMix64(seed);
}

// xoshiro256**: fast, small, and the same on every compiler and platform.
std::uint64_t Random::NextU64() {
    const std::uint64_t result = std::rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = std::rotl(_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Rejection keeps every value equally likely: draws in the incomplete last block of
    // `span` values are thrown away (for any span an int can have, almost never).
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw = NextU64();
    while (draw >= limit) draw = NextU64();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // The top 24 bits make every float in [0, 1) with spacing 2^-24 equally likely.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 2^24 + 1 evenly spaced steps, both ends included.
    const std::uint64_t step = NextU64() % (16777216ULL + 1ULL);
    const double t = static_cast<double>(step) / 16777216.0;
    const double value =
        static_cast<double>(minInclusive) +
        (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * t;
    return static_cast<float>(value);
}

}  // namespace Engine
