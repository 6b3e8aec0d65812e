#pragma once

#include <cairo.h>

#include <vector>

#include "tools/common/Rect.h"
#include "tools/levelgen/Prop.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {

// Draws one prop at its place, size and facing. Does nothing for an invisible prop.
void DrawProp(cairo_t* cr, const Prop& prop);

// Colours an object of the kind plausibly comes in, for composing scenes and for recolouring:
// greens and autumn tints for trees, coats for animals, stone for rocks. Painted things
// (clothes, cars, toys) may take any of the bright colours.
const std::vector<unsigned>& PlausibleColours(PropKind kind);
// True when the kind has colours of its own, not just any bright colour.
bool HasOwnColours(PropKind kind);
// True when toggling the kind's detail looks plausible in the theme's scenes.
bool HasDetailIn(PropKind kind, Theme theme);

// The pixels the prop covers when drawn (its ink), rounded outwards; empty when invisible.
Rect InkBounds(const Prop& prop);

}  // namespace Tools::Levelgen
