#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/levelgen/Prop.h"

namespace Tools::Levelgen {

enum class Theme {
    Meadow,
    Beach,
    City,
    Harbour,
    Forest,
    Reef,
    Space,
    Winter,
    Kitchen,
    Desert,
    Park,
    Mountains,
    Island,
    LivingRoom,
    Bakery,
    Garage,
    Count
};
enum class Mood { Day, Sunset, Night };

const char* ThemeName(Theme theme);

inline constexpr int kPictureWidth = 1928;
inline constexpr int kPictureHeight = 1066;

// Everything needed to draw one picture: a painted backdrop (sky, ground, sea, walls), which no
// difference touches, and the props in drawing order.
struct Scene {
    Theme theme = Theme::Meadow;
    Mood mood = Mood::Day;
    int layout = 0;         // which of the theme's backdrop layouts (see Layouts.h)
    bool mirrored = false;  // the layout and everything on it seen from the other side
    std::uint64_t backdropSeed = 0;
    std::vector<Prop> props;
};

// Paints the scene onto a picture of kPictureWidth x kPictureHeight (the context may be
// translated to draw only a part of it).
void RenderScene(cairo_t* cr, const Scene& scene);

// The backdrop alone.
void DrawBackdrop(cairo_t* cr, const Scene& scene);

// Composes a scene of the theme in one of its layouts from a seed; the same seed always gives
// the same scene.
Scene ComposeScene(Theme theme, Mood mood, int layout, std::uint64_t seed);

// The same scene mirrored left to right: its backdrop and every prop.
void Mirror(Scene& scene);

}  // namespace Tools::Levelgen
