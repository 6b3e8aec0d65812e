#pragma once

#include <cairo.h>

#include <initializer_list>

#include "tools/common/Color.h"

// Small drawing helpers that give every object of a scene the same illustrated look: a soft
// gradient from a lit top to a shaded bottom and a dark outline of the object's own hue.
namespace Tools::Levelgen::Paint {

// Outline width of every shape, in the object's own units.
inline constexpr double kLine = 3.2;

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// Fills the current path with a top-to-bottom gradient of `base` and outlines it. Clears the path.
void Shaded(cairo_t* cr, const Rgb& base, double line = kLine);
// The same with a round highlight towards the upper left, for balls, fruit and planets.
void Rounded(cairo_t* cr, const Rgb& base, double line = kLine);
// A plain fill with no outline (highlights, shadows, small marks). Clears the path.
void Flat(cairo_t* cr, const Rgb& c, double alpha = 1.0);
// Strokes the current path in `c`. Clears the path.
void Stroke(cairo_t* cr, const Rgb& c, double width);

// Path builders: they add to the current path and do not fill.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, std::initializer_list<double> xy);

// A soft elliptic shadow on the ground under an object standing at the origin.
void GroundShadow(cairo_t* cr, double halfWidth);

}  // namespace Tools::Levelgen::Paint
