#pragma once

#include <array>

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
