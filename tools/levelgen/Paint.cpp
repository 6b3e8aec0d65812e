/*
 * Draws filled and outlined shapes on a cairo context. A caller builds a path from one or more of
 * the shape functions, then calls a fill or a stroke, which uses the path up. The two gradient
 * fills measure the path, stroke its outline and then paint over the inner half of that stroke.
 * Line width and line style set on the way stay on the context.
 */
#include "tools/levelgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace Tools::Levelgen::Paint {
namespace {

Rgb OutlineOf(const Rgb& base) {
    return base.Darker(0.62).Mix({0.08, 0.06, 0.1}, 0.3);
}

// The outline is stroked twice as wide under the fill, so that sub-paths which overlap (the
// puffs of a cloud, the crowns of a tree) show one outline around their union.
void Underline(cairo_t* cr, const Rgb& base, double line) {
    // A width of zero or less gives a fill without an outline.
    if (line <= 0) return;
    SetColor(cr, OutlineOf(base));
    // The fill hides the half of the stroke inside the path: a line of 3.2 is stroked 6.4 wide and
    // shows 3.2 outside.
    cairo_set_line_width(cr, 2 * line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeps the path, which the caller has yet to fill.
    cairo_stroke_preserve(cr);
}

}  // namespace

void SetColor(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void Shaded(cairo_t* cr, const Rgb& base, double line) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    Rgb top = base.Lighter(0.28);
    Rgb bottom = base.Darker(0.22);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    // Has to come before cairo_set_source, because it makes its own colour the source.
    Underline(cr, base, line);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // Gives up this function's reference; the context holds its own while the gradient is its
    // source.
    cairo_pattern_destroy(g);
}

void Rounded(cairo_t* cr, const Rgb& base, double line) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    double r = std::max(x1 - x0, y1 - y0);
    double hx = x0 + (x1 - x0) * 0.35, hy = y0 + (y1 - y0) * 0.3;
    // In a 100 by 100 box the highlight sits at (35, 30) and the dark end at radius 85; beyond
    // that cairo carries on with the last colour.
    cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, r * 0.05, hx, hy, r * 0.85);
    Rgb light = base.Lighter(0.45);
    Rgb dark = base.Darker(0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    Underline(cr, base, line);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Flat(cairo_t* cr, const Rgb& c, double alpha) {
    SetColor(cr, c, alpha);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, const Rgb& c, double width) {
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Path points are fixed when they are added, so undoing the scale leaves the ellipse in place
    // and lets a later stroke have an even width.
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so the corner arcs cannot overlap: 100 by 40 with r
    // 30 uses 20.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<double> xy) {
    // Needs at least one x, y pair, as the first two values are read straight away; an odd value
    // at the end is ignored.
    const double* p = xy.begin();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0], p[1]);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

void GroundShadow(cairo_t* cr, double halfWidth) {
    cairo_save(cr);
    cairo_translate(cr, 0, 0);
    // Flattens the unit circle and its gradient together: a half width of 100 gives a shadow
    // reaching 100 sideways and 18 up and down.
    cairo_scale(cr, halfWidth, halfWidth * 0.18);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.32);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace Tools::Levelgen::Paint
