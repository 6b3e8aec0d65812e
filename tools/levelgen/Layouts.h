#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "tools/levelgen/Scene.h"

// The layouts of the backdrops: where the ground, the shore or the shelves lie in each variant
// of a theme. The backdrop painter and the scene composer read the same numbers, so objects
// stand on what is painted under them.
namespace Tools::Levelgen {

// Every theme has this many layouts; each round of levels through the themes takes the next.
inline constexpr int kLayouts = 6;

// Where the meadow's grass begins.
inline double MeadowHorizon(int layout) {
    constexpr std::array<double, kLayouts> h{540, 500, 580, 520, 560, 510};
    return h[static_cast<std::size_t>(layout % kLayouts)];
}

// Where the beach's sand meets the sea.
inline double BeachShore(int layout) {
    constexpr std::array<double, kLayouts> y{560, 610, 540, 590, 570, 620};
    return y[static_cast<std::size_t>(layout % kLayouts)];
}

// The top of the harbour's quay.
inline double HarbourQuay(int layout) {
    constexpr std::array<double, kLayouts> y{810, 780, 840, 800, 770, 830};
    return y[static_cast<std::size_t>(layout % kLayouts)];
}

// A pond, lake, oasis or frozen pond painted on the ground: an ellipse.
struct Pool {
    double cx = 0, cy = 0, rx = 0, ry = 0;

    bool Contains(double x, double y, double margin = 0) const {
        double dx = (x - cx) / (rx + margin), dy = (y - cy) / (ry + margin);
        return dx * dx + dy * dy <= 1.0;
    }
};

// The water a theme's layout paints on its ground, if any.
inline std::optional<Pool> PoolOf(Theme theme, int layout) {
    constexpr double W = kPictureWidth;
    layout %= kLayouts;
    switch (theme) {
        case Theme::Meadow:
            if (layout % 3 == 2 && layout != 3)
                return Pool{layout == 2 ? W * 0.22 : W * 0.78, MeadowHorizon(layout) + 300, 230, 70};
            break;
        case Theme::Forest:
            if (layout % 3 == 2) return Pool{layout == 2 ? W * 0.68 : W * 0.3, 700, 320, 60};
            break;
        case Theme::Winter:
            if (layout % 3 == 1) return Pool{layout == 1 ? W * 0.7 : W * 0.28, 860, 260, 60};
            break;
        case Theme::Desert:
            if (layout % 3 == 1) return Pool{layout == 1 ? W * 0.26 : W * 0.74, 730, 220, 44};
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The meadow's river (layout 3): its two banks as cubic curves from left to right.
struct RiverBanks {
    std::array<double, 8> upper, lower;  // x0, y0, x1, y1, x2, y2, x3, y3
};
inline RiverBanks MeadowRiver(int layout) {
    constexpr double W = kPictureWidth;
    const double h = MeadowHorizon(layout);
    return {{-20, h + 60, W * 0.3, h + 20, W * 0.5, h + 200, W + 20, h + 150},
            {-20, h + 110, W * 0.3, h + 80, W * 0.5, h + 270, W + 20, h + 210}};
}

// The height of a cubic curve (x0, y0 ... x3, y3, x rising) at x, found by sampling.
inline double CurveYAt(const std::array<double, 8>& c, double x) {
    double bestY = c[1], bestDx = 1e9;
    for (int i = 0; i <= 128; ++i) {
        double t = i / 128.0, u = 1 - t;
        double px = u * u * u * c[0] + 3 * u * u * t * c[2] + 3 * u * t * t * c[4] + t * t * t * c[6];
        double py = u * u * u * c[1] + 3 * u * u * t * c[3] + 3 * u * t * t * c[5] + t * t * t * c[7];
        if (std::abs(px - x) < bestDx) bestDx = std::abs(px - x), bestY = py;
    }
    return bestY;
}

// True when a thing standing at (x, y) would stand in painted water.
inline bool InWater(Theme theme, int layout, double x, double y) {
    if (auto pool = PoolOf(theme, layout)) return pool->Contains(x, y, 24);
    if (theme == Theme::Meadow && layout % kLayouts == 3) {
        RiverBanks river = MeadowRiver(layout);
        return y > CurveYAt(river.upper, x) - 14 && y < CurveYAt(river.lower, x) + 14;
    }
    return false;
}

struct KitchenShelf {
    double x = 0, y = 0, w = 0;  // the board's left end, its top and its length
};

struct KitchenPlan {
    double windowX = 0, windowW = 300;  // the window in the wall
    double clockX0 = 0, clockX1 = 0;    // where the clock may hang
    std::array<KitchenShelf, 3> shelves{};
    unsigned tile = 0, wall = 0, doorColour = 0;
    int doors = 8;  // the lower cupboards' doors, side by side, each 212 px wide
    double doorX0 = 10, doorStep = 240, doorY = 1028, doorScale = 1.0;
};

inline KitchenPlan KitchenLayout(int layout) {
    KitchenPlan p;
    switch (layout % kLayouts) {
        case 0:  // window in the middle, two shelves on each side
            p = {810, 300, 180, 600, {{{60, 290, 520}, {60, 520, 520}, {1348, 400, 520}}},
                 0xf4e8d4, 0xe8d6ba, 0x88b0a0, 8, 10, 240, 1028, 1.0};
            break;
        case 1:  // window on the left, one long shelf and a short one on the right
            p = {150, 340, 700, 1100, {{{760, 300, 1100}, {1300, 530, 560}, {}}},
                 0xe4eef4, 0xd0dde6, 0xd88a5a, 6, 24, 313, 1028, 1.0};
            break;
        case 2:  // window on the right, shelves stepped down the left wall
            p = {1400, 360, 260, 1150, {{{60, 250, 560}, {360, 430, 600}, {60, 590, 440}}},
                 0xf6eccc, 0xeadcb0, 0x5a7ab8, 7, 14, 271, 1028, 1.0};
            break;
        case 3:  // two small windows, a shelf between them
            p = {260, 240, 1000, 1700, {{{700, 330, 560}, {60, 560, 700}, {1180, 560, 690}}},
                 0xf0e0e4, 0xe0c8d0, 0x7a9a5a, 9, 12, 212, 1046, 0.88};
            break;
        case 4:  // a wide window in the middle and one low shelf across the wall
            p = {600, 720, 140, 500, {{{120, 560, 1680}, {}, {}}},
                 0xe8f0e0, 0xd4e0c8, 0xb85a4a, 8, 10, 240, 1028, 1.0};
            break;
        default:  // window on the left, three short shelves on the right wall
            p = {120, 300, 560, 900, {{{1000, 240, 420}, {1460, 400, 420}, {1000, 560, 860}}},
                 0xf4f0e8, 0xe4dcd0, 0x8a6a9a, 7, 14, 271, 1028, 1.0};
            break;
    }
    return p;
}

}  // namespace Tools::Levelgen
