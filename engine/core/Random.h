#pragma once

#include <cstdint>

namespace Engine {

// A seedable random source with the same sequence on every platform for a given seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void Seed(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1).
    float Value();
    std::uint64_t NextU64();

private:
    std::uint64_t _state[4];
};

}  // namespace Engine
