#pragma once

#include "tools/levelgen/Scene.h"

// What each level of the pack is to be, from its number alone: its theme, backdrop, light and
// the difficulty it aims at. Nothing here depends on how many levels the pack has, so growing
// the pack appends levels and never redraws one that shipped.
namespace Tools::Levelgen {

struct LevelPlan {
    int number = 1;
    Theme theme = Theme::Meadow;
    Mood mood = Mood::Day;
    int layout = 0;         // which of the theme's backdrop compositions
    bool mirrored = false;  // the composition seen from the other side, on its second time round
    double target = 0;      // the level's score to aim at (the judge's 0..100)
    bool rest = false;      // an easier level after a stretch of harder ones
    int minExtent = 60;     // the smallest side of a difference's changed area, in picture pixels
    double minGlance = 10;  // the least a glance must see of each difference (blurred CIEDE2000)
};

// Levels between two rests, and how much easier a rest is than the trend.
inline constexpr int kRestEvery = 9;
inline constexpr double kRestDip = 0.8;
// How near a level's measured score must come to its target.
inline constexpr double kTargetTolerance = 0.08;

LevelPlan PlanOfLevel(int number);

// The trend of the curve at the level, without its rests.
double TrendAt(int number);

// How many backdrop compositions the theme has.
int LayoutCount(Theme theme);
// False for the themes that show no sky, or only through a window.
bool IsOutdoors(Theme theme);

}  // namespace Tools::Levelgen
