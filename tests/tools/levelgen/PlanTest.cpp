#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/PropPainter.h"
#include "tools/levelgen/Scene.h"

namespace {

using namespace Tools::Levelgen;

constexpr int kLevels = 300;  // well past the shipped pack: the plan must hold as it grows

TEST(LevelPlanTest, ThemesInterleaveAndNoBackdropComesBackWithinTenLevels) {
    std::vector<LevelPlan> plans;
    for (int n = 1; n <= kLevels; ++n) plans.push_back(PlanOfLevel(n));
    std::set<Theme> inFirstRound;
    for (int i = 0; i < static_cast<int>(Theme::Count); ++i)
        inFirstRound.insert(plans[static_cast<std::size_t>(i)].theme);
    EXPECT_EQ(inFirstRound.size(), static_cast<std::size_t>(Theme::Count)) << "every theme early";
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(plans[i].number, static_cast<int>(i) + 1);
        EXPECT_LT(plans[i].layout, LayoutCount(plans[i].theme));
        for (std::size_t k = i + 1; k < std::min(plans.size(), i + 11); ++k) {
            if (k < i + 6) {
                EXPECT_NE(plans[i].theme, plans[k].theme)
                    << "levels " << i + 1 << " and " << k + 1 << " share a theme";
            }
            EXPECT_FALSE(plans[i].theme == plans[k].theme && plans[i].layout == plans[k].layout &&
                         plans[i].mood == plans[k].mood && plans[i].mirrored == plans[k].mirrored)
                << "levels " << i + 1 << " and " << k + 1 << " share a backdrop";
        }
    }
    // Over the shipped pack and a round beyond it, no backdrop comes twice at all.
    std::set<std::tuple<Theme, int, bool>> backdrops;
    for (int n = 1; n <= 128; ++n) {
        const LevelPlan& p = plans[static_cast<std::size_t>(n - 1)];
        EXPECT_TRUE(backdrops.insert({p.theme, p.layout, p.mirrored}).second) << "level " << n;
    }
    // A composition that comes again comes in another light where its theme has more than one.
    std::map<std::pair<Theme, int>, std::set<Mood>> lights;
    std::map<std::pair<Theme, int>, int> times;
    for (int n = 1; n <= 128; ++n) {
        const LevelPlan& p = plans[static_cast<std::size_t>(n - 1)];
        lights[{p.theme, p.layout}].insert(p.mood);
        ++times[{p.theme, p.layout}];
    }
    for (const auto& [key, n] : times) {
        if (n > 1 && (IsOutdoors(key.first) || key.first == Theme::Kitchen)) {
            EXPECT_EQ(lights[key].size(), static_cast<std::size_t>(n))
                << ThemeName(key.first) << " layout " << key.second;
        }
    }
    // Outdoors, a theme's next level comes in another light than the one before it, over the
    // shipped pack and a round beyond it.
    std::map<Theme, Mood> lastLight;
    for (const LevelPlan& p : plans) {
        if (!IsOutdoors(p.theme) || p.number > 128) continue;
        if (auto it = lastLight.find(p.theme); it != lastLight.end()) {
            EXPECT_NE(it->second, p.mood) << "level " << p.number << " " << ThemeName(p.theme);
        }
        lastLight[p.theme] = p.mood;
    }
    // Rooms and the deep have no sunset or night sky over them.
    for (const LevelPlan& p : plans) {
        if (p.theme == Theme::Reef || p.theme == Theme::Space || p.theme == Theme::Garage) {
            EXPECT_EQ(p.mood, Mood::Day) << "level " << p.number;
        }
        if (!IsOutdoors(p.theme)) {
            EXPECT_NE(p.mood, Mood::Night) << "level " << p.number;
        }
    }
    // Every theme comes at every light it has, over the pack.
    std::map<Theme, std::set<Mood>> moods;
    for (const LevelPlan& p : plans) moods[p.theme].insert(p.mood);
    EXPECT_EQ(moods[Theme::Park].size(), 3u);
    EXPECT_EQ(moods[Theme::Bakery].size(), 2u);
}

TEST(LevelPlanTest, TheCurveRisesGentlyWithRestsAPlayerFeels) {
    // The targets, with the most a drawn level may miss its target by against it.
    const double low = 1 - kTargetTolerance, high = 1 + kTargetTolerance;
    int rests = 0;
    for (int n = 2; n <= kLevels; ++n) {
        const LevelPlan before = PlanOfLevel(n - 1), plan = PlanOfLevel(n);
        EXPECT_LT(plan.target * high, 1.5 * before.target * low) << "level " << n;
        EXPECT_GT(TrendAt(n), TrendAt(n - 1)) << "the trend always rises, at " << n;
        if (plan.rest) {
            ++rests;
            // A rest dips by more than several steps of the trend, so a player feels it.
            const double step = TrendAt(n) - TrendAt(n - 1);
            EXPECT_GT(TrendAt(n) - plan.target, 8 * step) << "level " << n;
            EXPECT_LT(plan.target * high, before.target * low) << "level " << n;
        }
    }
    for (int n = 1; n + 10 <= kLevels; ++n) {
        int inWindow = 0;
        for (int k = n; k < n + 11; ++k) inWindow += PlanOfLevel(k).rest ? 1 : 0;
        EXPECT_GE(inWindow, 1) << "a rest within 8 to 10 levels of " << n;
    }
    EXPECT_GE(rests, kLevels / 10);
    EXPECT_GT(PlanOfLevel(120).target, 1.6 * PlanOfLevel(1).target);
    // Size rules: 2 mm across in the first half (about 60 of the picture's 1928 pixels across a
    // 6.1" phone's width), and only in the second the smaller and fainter.
    for (int n = 1; n <= 60; ++n) EXPECT_GE(PlanOfLevel(n).minExtent, 60);
    for (int n = 1; n < 40; ++n) EXPECT_GE(PlanOfLevel(n).minGlance, 12);
    EXPECT_LT(PlanOfLevel(100).minExtent, PlanOfLevel(10).minExtent);
}

Prop At(PropKind kind, double x, double y, double scale = 1.0) {
    Prop p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.scale = scale;
    p.main = Tools::Rgb::Hex(0xe8c98a);
    p.accent = Tools::Rgb::Hex(0xe8322b);
    return p;
}

TEST(PlacementTest, RejectsAThingInsideAnotherAndKeepsPlausibleOnes) {
    struct Case {
        const char* name;
        Prop a, b;
        bool clash;
    };
    const Case cases[] = {
        // The fixture: a person standing inside a sandcastle, at the same depth.
        {"person inside a sandcastle", At(PropKind::Sandcastle, 900, 900, 1.1),
         At(PropKind::Person, 905, 910, 1.1), true},
        // A tree that hides most of another one behind it.
        {"tree over a tree", At(PropKind::Tree, 600, 640), At(PropKind::Tree, 630, 700), true},
        {"person beside a sandcastle", At(PropKind::Sandcastle, 900, 900, 1.1),
         At(PropKind::Person, 1150, 905, 1.1), false},
        // A person in front of a house is where people stand.
        {"person in front of a house", At(PropKind::House, 900, 600),
         At(PropKind::Person, 900, 760, 1.1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.props = {c.a, c.b};
        EXPECT_EQ(!PlacementFaults(scene).empty(), c.clash);
        EXPECT_EQ(PlacementFaultOf(scene, 1).has_value(), c.clash);
    }
}

TEST(PlacementTest, ComposedScenesOfEveryThemeAndLayoutStandPlausibly) {
    for (int t = 0; t < static_cast<int>(Theme::Count); ++t) {
        const Theme theme = static_cast<Theme>(t);
        for (int layout = 0; layout < LayoutCount(theme); ++layout) {
            Scene scene =
                ComposeScene(theme, Mood::Day, layout, 77 + static_cast<std::uint64_t>(layout));
            SCOPED_TRACE(std::string(ThemeName(theme)) + " layout " + std::to_string(layout));
            EXPECT_GE(scene.props.size(), 8u);
            for (const std::string& fault : PlacementFaults(scene)) ADD_FAILURE() << fault;
        }
    }
}

}  // namespace
