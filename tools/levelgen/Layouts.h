#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "tools/levelgen/Scene.h"

// The layouts of the backdrops: where the ground, the shore or the shelves lie in each variant
// of a theme. The backdrop painter and the scene composer read the same numbers, so objects
// stand on what is painted under them.
namespace Tools::Levelgen {

// Every theme of the first ten has this many layouts; the later ones four (LevelPlan.h).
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

// Where the park's lawn begins.
inline double ParkHorizon(int layout) {
    constexpr std::array<double, 4> h{480, 530, 500, 550};
    return h[static_cast<std::size_t>(layout % 4)];
}

// Where the mountain meadow begins below the peaks.
inline double MountainMeadow(int layout) {
    constexpr std::array<double, 4> h{610, 570, 630, 590};
    return h[static_cast<std::size_t>(layout % 4)];
}

// The island's beach: the sand below `shore` between x0 and x1 (its ends slope into the sea);
// the sea lies behind it from the horizon.
struct IslandPlan {
    double horizon = 460, shore = 700, x0 = 0, x1 = 0;
};
inline IslandPlan IslandLayout(int layout) {
    constexpr double W = kPictureWidth;
    switch (layout % 4) {
        case 0:
            return {450, 690, -40, W * 0.72};
        case 1:
            return {480, 720, W * 0.3, W + 40};
        case 2:
            return {430, 660, W * 0.12, W * 0.88};
        default:
            return {470, 640, -40, W + 40};
    }
}

// A room's fixed furniture: the boards things stand on, the top of its table, counter or
// workbench, its window and where its floor begins.
struct Board {
    double x = 0, y = 0, w = 0;  // the left end, the top and the length
};
struct RoomPlan {
    double windowX = 0, windowW = 0;  // no window when 0 wide
    std::array<Board, 3> shelves{};
    Board table{};
    double floorY = 800;
    unsigned wall = 0, trim = 0, floor = 0, wood = 0;
    int pattern = 0;  // 0 plain, 1 stripes, 2 tiles, 3 boards
};

inline RoomPlan RoomLayout(Theme theme, int layout) {
    layout %= 4;
    RoomPlan p;
    if (theme == Theme::LivingRoom) {
        switch (layout) {
            case 0:  // a window on the left, a bookcase's shelves on the right, a low table
                p = {140,
                     420,
                     {{{1240, 300, 560}, {1240, 500, 560}, {}}},
                     {700, 800, 520},
                     760,
                     0xe8d8c0,
                     0xb89a70,
                     0xa0704a,
                     0x7a4a2a,
                     1};
                break;
            case 1:  // a wide window in the middle, shelves either side, a sideboard
                p = {640,
                     640,
                     {{{80, 330, 440}, {1400, 330, 440}, {}}},
                     {1260, 760, 600},
                     740,
                     0xd8e4ec,
                     0x8aa0b8,
                     0xb88a5a,
                     0x5a4030,
                     0};
                break;
            case 2:  // a fireplace's mantel, a window on the right, a long shelf high up
                p = {1380,
                     380,
                     {{{120, 240, 900}, {560, 470, 560}, {}}},
                     {160, 820, 420},
                     780,
                     0xf0dcd8,
                     0xc0908a,
                     0x8a5a3a,
                     0x6a3a2a,
                     1};
                break;
            default:  // no window: picture wall, three short shelves, a table on the right
                p = {0,
                     0,
                     {{{200, 280, 420}, {760, 380, 420}, {200, 520, 420}}},
                     {1250, 800, 560},
                     770,
                     0xe4ecd8,
                     0x90a878,
                     0x9a6a40,
                     0x5a3a22,
                     0};
                break;
        }
    } else if (theme == Theme::Bakery) {
        switch (layout) {
            case 0:  // shelves along the back wall, the counter across the front
                p = {1500,
                     360,
                     {{{80, 230, 1300}, {80, 430, 1300}, {}}},
                     {120, 700, 1680},
                     900,
                     0xf6e6c8,
                     0xc8945a,
                     0xc8b8a0,
                     0x9a6030,
                     2};
                break;
            case 1:  // a shop window on the left, shelves on the right, the counter below
                p = {100,
                     520,
                     {{{760, 260, 1080}, {760, 460, 1080}, {}}},
                     {640, 720, 1200},
                     920,
                     0xe8eef0,
                     0x6a8aa8,
                     0xb0a08a,
                     0xd8d0c4,
                     2};
                break;
            case 2:  // three rows of shelves, a short counter on the left
                p = {0,
                     0,
                     {{{640, 200, 1200}, {640, 380, 1200}, {640, 560, 1200}}},
                     {60, 720, 520},
                     900,
                     0xf0d8c0,
                     0xa8704a,
                     0xa89880,
                     0x8a5a34,
                     3};
                break;
            default:  // a market stall under an awning: one shelf, a long table
                p = {0,
                     0,
                     {{{240, 420, 1440}, {}, {}}},
                     {160, 740, 1600},
                     880,
                     0xd8e8f4,
                     0xd84a3a,
                     0xb8b4a8,
                     0xa0683a,
                     1};
                break;
        }
    } else {  // Garage
        switch (layout) {
            case 0:  // a roller door on the right, shelves and a workbench on the left
                p = {1160,
                     640,
                     {{{80, 260, 560}, {80, 440, 560}, {}}},
                     {80, 700, 700},
                     740,
                     0xc8ccd0,
                     0x8a9098,
                     0x9a9a9a,
                     0x8a6a48,
                     0};
                break;
            case 1:  // the door on the left, a pegboard wall and a bench on the right
                p = {120,
                     600,
                     {{{1100, 260, 720}, {}, {}}},
                     {1000, 700, 860},
                     760,
                     0xd8d0c0,
                     0xa89880,
                     0x8a8a8a,
                     0x6a5a48,
                     3};
                break;
            case 2:  // no door: long shelves, a low bench in the middle
                p = {0,
                     0,
                     {{{100, 240, 800}, {1000, 240, 800}, {100, 430, 1700}}},
                     {640, 720, 640},
                     780,
                     0xb8c4c8,
                     0x6a7a80,
                     0xa0a4a8,
                     0x7a5a3a,
                     2};
                break;
            default:  // a small window, one shelf, a bench along the left
                p = {1300,
                     320,
                     {{{700, 300, 500}, {}, {}}},
                     {60, 720, 560},
                     760,
                     0xe0d4c8,
                     0x9a7a60,
                     0x929292,
                     0x8a5a34,
                     1};
                break;
        }
    }
    return p;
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
                return Pool{layout == 2 ? W * 0.22 : W * 0.78, MeadowHorizon(layout) + 300, 230,
                            70};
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
        case Theme::Park:
            if (layout % 4 == 0) return Pool{W * 0.62, 760, 260, 70};
            if (layout % 4 == 2) return Pool{W * 0.24, 820, 200, 56};
            break;
        case Theme::Mountains:
            if (layout % 4 == 0) return Pool{W * 0.7, MountainMeadow(0) + 90, 320, 60};
            if (layout % 4 == 2) return Pool{W * 0.32, MountainMeadow(2) + 80, 360, 56};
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
        double px =
            u * u * u * c[0] + 3 * u * u * t * c[2] + 3 * u * t * t * c[4] + t * t * t * c[6];
        double py =
            u * u * u * c[1] + 3 * u * u * t * c[3] + 3 * u * t * t * c[5] + t * t * t * c[7];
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
            p = {810,
                 300,
                 180,
                 600,
                 {{{60, 290, 520}, {60, 520, 520}, {1348, 400, 520}}},
                 0xf4e8d4,
                 0xe8d6ba,
                 0x88b0a0,
                 8,
                 10,
                 240,
                 1028,
                 1.0};
            break;
        case 1:  // window on the left, one long shelf and a short one on the right
            p = {150,      340,      700,      1100, {{{760, 300, 1100}, {1300, 530, 560}, {}}},
                 0xe4eef4, 0xd0dde6, 0xd88a5a, 6,    24,
                 313,      1028,     1.0};
            break;
        case 2:  // window on the right, shelves stepped down the left wall
            p = {1400,
                 360,
                 260,
                 1150,
                 {{{60, 250, 560}, {360, 430, 600}, {60, 590, 440}}},
                 0xf6eccc,
                 0xeadcb0,
                 0x5a7ab8,
                 7,
                 14,
                 271,
                 1028,
                 1.0};
            break;
        case 3:  // two small windows, a shelf between them
            p = {260,
                 240,
                 1000,
                 1700,
                 {{{700, 330, 560}, {60, 560, 700}, {1180, 560, 690}}},
                 0xf0e0e4,
                 0xe0c8d0,
                 0x7a9a5a,
                 9,
                 12,
                 212,
                 1046,
                 0.88};
            break;
        case 4:  // a wide window in the middle and one low shelf across the wall
            p = {600, 720, 140,  500, {{{120, 560, 1680}, {}, {}}}, 0xe8f0e0, 0xd4e0c8, 0xb85a4a, 8,
                 10,  240, 1028, 1.0};
            break;
        default:  // window on the left, three short shelves on the right wall
            p = {120,
                 300,
                 560,
                 900,
                 {{{1000, 240, 420}, {1460, 400, 420}, {1000, 560, 860}}},
                 0xf4f0e8,
                 0xe4dcd0,
                 0x8a6a9a,
                 7,
                 14,
                 271,
                 1028,
                 1.0};
            break;
    }
    return p;
}

}  // namespace Tools::Levelgen
