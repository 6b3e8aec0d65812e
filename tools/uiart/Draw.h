#pragma once

#include <cairo.h>

#include <functional>

#include "tools/uiart/Palette.h"

// Path and paint helpers shared by the sprite drawings. All coordinates are 1x units.
namespace UiArt {

void SetColor(cairo_t* cr, Color color);

// Adds a rectangle with corners of radius `radius` (clamped to half the shorter side).
void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
void Circle(cairo_t* cr, double cx, double cy, double radius);
// A star of `points` tips between the outer and inner radius, the first tip straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// A heart filling the box (x, y, size, size), its point at the bottom.
void HeartPath(cairo_t* cr, double x, double y, double size);

// Fills the current path with a vertical gradient from `top` to `bottom` between y0 and y1.
void FillVertical(cairo_t* cr, double y0, Color top, double y1, Color bottom);

// Runs `draw` on a layer of the same size and scale as `cr`'s target, blurs the layer by
// `radius` (1x units) and paints it onto `cr`: soft shadows and glows.
void DrawBlurred(cairo_t* cr, double radius, const std::function<void(cairo_t*)>& draw);

// Punches the current path out of what is drawn so far (keyholes, crescent cut-outs).
void CutOut(cairo_t* cr);

}  // namespace UiArt
