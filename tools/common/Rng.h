#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tools {

// A small seeded random source (SplitMix64). The content tools must draw the same pictures for
// the same seed on every machine, so they never use std:: distributions, whose output differs
// between standard libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // A double in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // An integer in [lo, hi], both inclusive.
    int Int(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Unit() < p; }

    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

    // A new independent stream, so that one part of a picture can change its number of draws
    // without shifting everything drawn after it.
    Rng Fork(std::uint64_t salt) { return Rng(Next() ^ (salt * 0xd1b54a32d192ed03ull)); }

private:
    std::uint64_t _state;
};

}  // namespace Tools
