#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tools/levelgen/Ramp.h"

using Tools::Levelgen::RampItem;
using Tools::Levelgen::RampOrder;

namespace {

// Thirty levels of three themes in drawing order, with scores that do not follow it.
std::vector<RampItem> Drawn() {
    std::vector<RampItem> items;
    for (int slot = 1; slot <= 30; ++slot) {
        double score = 20 + (slot * 37 % 30) + (slot % 3) * 0.5;
        items.push_back({slot, score, (slot - 1) % 3});
    }
    return items;
}

TEST(RampOrderTest, StartsEasiestRisesSlowlyWithBreathersAndMixesThemes) {
    const std::vector<RampItem> items = Drawn();
    std::map<int, RampItem> bySlot;
    for (const RampItem& item : items) bySlot[item.slot] = item;

    std::vector<int> order = RampOrder(items, 8);
    ASSERT_EQ(order.size(), items.size());
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int slot = 1; slot <= 30; ++slot) EXPECT_EQ(sorted[slot - 1], slot) << "each level once";

    std::vector<double> scores;
    for (int slot : order) scores.push_back(bySlot[slot].difficulty);
    EXPECT_EQ(scores.front(), *std::min_element(scores.begin(), scores.end()));

    int dips = 0;
    for (std::size_t i = 1; i < scores.size(); ++i) {
        if (scores[i] < scores[i - 1]) ++dips;
        // A gentle ramp: the scores span 30 over 30 levels, and no level is more than a
        // quarter of that harder than the one before it, even just after a breather.
        EXPECT_LT(scores[i] - scores[i - 1], 7.5) << "at place " << i + 1;
    }
    EXPECT_GE(dips, 2) << "an easier level now and then";
    EXPECT_LE(dips, 10);

    // The last third is harder than the first on average.
    double first = 0, last = 0;
    for (std::size_t i = 0; i < 10; ++i) first += scores[i], last += scores[20 + i];
    EXPECT_GT(last, first + 50);

    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_NE(bySlot[order[i]].theme, bySlot[order[i - 1]].theme) << "at place " << i + 1;
    }
}

TEST(RampOrderTest, SmallPacksKeepEveryLevel) {
    for (int n : {0, 1, 2, 5}) {
        std::vector<RampItem> items;
        for (int slot = 1; slot <= n; ++slot) items.push_back({slot, 50.0 - slot, 0});
        std::vector<int> order = RampOrder(items, 8);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
        if (n > 0) {
            EXPECT_EQ(order.front(), n) << "the easiest first";
        }
    }
}

}  // namespace
