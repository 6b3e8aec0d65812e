#pragma once

#include <vector>

namespace Tools::Levelgen {

// One drawn level before it gets its place in the pack.
struct RampItem {
    int slot = 0;           // the number it was drawn as
    double difficulty = 0;  // its measured score
    int theme = 0;          // its theme, to keep neighbours apart
};

// The play order of a pack on a gentle ramp: the easiest level first, then slowly harder,
// with an easier level now and then right after a hard stretch (every `dipEvery` levels), and
// no two neighbours of the same theme where a near swap avoids it. Returns the slots in play
// order.
std::vector<int> RampOrder(std::vector<RampItem> items, int dipEvery = 8);

}  // namespace Tools::Levelgen
