/*
 * Pins down what callers of the seeded random generator may rely on. One seed repeats one
 * sequence, integer ranges include the minimum and exclude the maximum, and an empty or reversed
 * range returns its minimum. Every test seeds its own generator with a constant, so the
 * statistical checks give the same result in each run.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "engine/core/Random.h"

using Engine::Random;

namespace {

// Saved games, replays and tests depend on a seed giving the same draws on every platform.
// These values come from the published xoshiro256** and SplitMix64 reference code.
TEST(Random, ASeedGivesTheReferenceSequence) {
    Random random(42);
    EXPECT_EQ(random.NextU64(), 1546998764402558742ULL);
    EXPECT_EQ(random.NextU64(), 6990951692964543102ULL);
    EXPECT_EQ(random.NextU64(), 12544586762248559009ULL);
}

TEST(Random, ReseedingStartsTheSequenceAgain) {
    Random a(7);
    std::array<int, 16> first{};
    for (int& v : first) v = a.Range(0, 1000);
    a.Seed(7);
    for (int v : first) EXPECT_EQ(a.Range(0, 1000), v);

    Random other(8);
    int same = 0;
    a.Seed(7);
    // Each equal pair adds one; unrelated draws from 1000 values would match about 0.016 times in
    // 16 tries, far below 4.
    for (int i = 0; i < 16; ++i) same += a.Range(0, 1000) == other.Range(0, 1000);
    EXPECT_LT(same, 4) << "seeds 7 and 8 should give unrelated sequences";
}

TEST(Random, IntegerRangeStaysInsideItsBounds) {
    struct Case {
        int min;
        int max;
    };
    // {0, 1} can give only 0, and INT_MIN to INT_MAX spans 4294967295 values, too many for the
    // width to fit an int.
    const Case cases[] = {
        {0, 1}, {0, 2}, {-5, 5}, {-3, -1}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    Random random(1);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, AnEmptyIntegerRangeGivesItsMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntegerRangeHitsEveryValueAboutEquallyOften) {
    Random random(99);
    std::array<int, 6> counts{};
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(random.Range(0, 6))];
    for (int c : counts) {
        // The expected count is 60000 / 6 = 10000, so the limits are 9500 and 10500.
        EXPECT_GT(c, draws / 6 * 95 / 100);
        EXPECT_LT(c, draws / 6 * 105 / 100);
    }
}

TEST(Random, FloatsStayInsideTheirBounds) {
    Random random(3);
    // Starting at the opposite ends lets the first draw replace both.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float r = random.Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        // Unlike Value(), which stays below 1, a float range may return its maximum.
        ASSERT_LE(r, 4.0f);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(random.Range(3.0f, 1.0f), 3.0f);
}

}  // namespace
