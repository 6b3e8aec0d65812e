#pragma once

#include <cairo.h>

#include "tools/common/Rect.h"
#include "tools/levelgen/Prop.h"

namespace Tools::Levelgen {

// Draws one prop at its place, size and facing. Does nothing for an invisible prop.
void DrawProp(cairo_t* cr, const Prop& prop);

// The pixels the prop covers when drawn (its ink), rounded outwards; empty when invisible.
Rect InkBounds(const Prop& prop);

}  // namespace Tools::Levelgen
