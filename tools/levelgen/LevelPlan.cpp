#include "tools/levelgen/LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/common/Rng.h"

namespace Tools::Levelgen {
namespace {

constexpr int kThemes = static_cast<int>(Theme::Count);
// No theme comes back within this many levels.
constexpr int kThemeGap = 5;

// The themes in the order of one round; each round has every theme once, in an order of its
// own, and keeps a theme of the round before at least kThemeGap levels away.
std::vector<Theme> RoundOrder(int round) {
    std::vector<Theme> order;
    for (int t = 0; t < kThemes; ++t) order.push_back(static_cast<Theme>(t));
    // Each round is shuffled from the one before; a few dozen rounds take no time to replay.
    std::vector<Theme> before;
    for (int r = 1; r <= round; ++r) {
        before = order;
        Rng rng(0x51ab7e00ull + static_cast<std::uint64_t>(r));
        for (;;) {
            rng.Shuffle(order);
            bool apart = true;
            for (int i = 0; i < kThemeGap && apart; ++i) {
                for (int j = kThemes - kThemeGap + i; j < kThemes && apart; ++j) {
                    apart =
                        order[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(j)];
                }
            }
            if (apart) break;
        }
    }
    return order;
}

}  // namespace

int LayoutCount(Theme theme) {
    switch (theme) {
        case Theme::Park:
        case Theme::Mountains:
        case Theme::Island:
        case Theme::LivingRoom:
        case Theme::Bakery:
        case Theme::Garage:
            return 4;
        default:
            return 6;
    }
}

bool IsOutdoors(Theme theme) {
    switch (theme) {
        case Theme::Reef:
        case Theme::Space:
        case Theme::Kitchen:
        case Theme::LivingRoom:
        case Theme::Bakery:
        case Theme::Garage:
            return false;
        default:
            return true;
    }
}

double TrendAt(int number) {
    // Rises fast over the first levels, then ever more slowly; never flat, never steep.
    const double n = std::max(1, number) - 1;
    return 20.0 + 24.0 * (1.0 - std::exp(-n / 90.0)) + 0.035 * n;
}

LevelPlan PlanOfLevel(int number) {
    LevelPlan plan;
    plan.number = std::max(1, number);
    const int index = plan.number - 1;
    const int round = index / kThemes;
    plan.theme = RoundOrder(round)[static_cast<std::size_t>(index % kThemes)];
    // The theme's k-th level takes its k-th composition, and a light by turns.
    const int k = round;
    // Second time round, the compositions come in another order and seen from the other
    // side, so a layout never meets the light it had the first time.
    const int count = LayoutCount(plan.theme), cycle = k / count;
    plan.layout = (k + cycle * (count / 2)) % count;
    plan.mirrored = cycle % 2 == 1;
    // The light goes by turns through a theme's levels, and a composition seen again comes in
    // the next light of the turn.
    constexpr Mood kOutdoors[] = {Mood::Day, Mood::Sunset, Mood::Day, Mood::Night};
    if (IsOutdoors(plan.theme)) {
        // Three steps on each time round: a theme's next level never has the light of the one
        // before it, nor a composition the light it had the first time.
        plan.mood = kOutdoors[(plan.layout + 3 * cycle) % 4];
    } else if (plan.theme == Theme::Kitchen || plan.theme == Theme::LivingRoom ||
               plan.theme == Theme::Bakery) {
        plan.mood = (plan.layout + cycle) % 2 == 1 ? Mood::Sunset : Mood::Day;
    }
    plan.rest = plan.number % kRestEvery == 0;
    plan.target = TrendAt(plan.number) * (plan.rest ? kRestDip : 1.0);
    // Every difference is at least 2 mm across on a phone at zoom 1 in the first half; the
    // smaller and fainter ones wait for the second.
    plan.minExtent = plan.number <= 60 ? 60 : 46;
    plan.minGlance = plan.number <= 40 ? 12 : 8;
    return plan;
}

}  // namespace Tools::Levelgen
