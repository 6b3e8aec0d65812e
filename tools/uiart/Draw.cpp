/*
 * Offers the shared drawing steps: path builders that leave their shape on the context for the
 * caller to fill or stroke, fills that use up the current path, and a blur for soft light. The
 * builders start a new sub-path and do not clear what is there, so several shapes can be combined
 * before one fill. Blurring works on raw pixels in a separate layer, which is then painted onto
 * the target.
 */
#include "tools/uiart/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace UiArt {
namespace {

// One box pass over a run of premultiplied pixels; everything outside the run is transparent.
void BoxPass(std::uint8_t* base, int count, int stride, int radius,
             std::vector<std::uint32_t>& tmp) {
    // The sums are collected here first; writing averages back at once would overwrite pixels that
    // the window still has to subtract.
    tmp.assign(static_cast<std::size_t>(count) * 4, 0);
    const int window = 2 * radius + 1;
    for (int channel = 0; channel < 4; ++channel) {
        std::uint32_t sum = 0;
        // Primes the window with the pixels before the first entering one. With radius 1 the sum
        // starts as p0, becomes p0 + p1 at pixel 0, p0 + p1 + p2 at pixel 1, and p1 + p2 + p3 at
        // pixel 2.
        for (int i = 0; i < radius && i < count; ++i) {
            sum += base[i * stride + channel];
        }
        for (int i = 0; i < count; ++i) {
            const int enter = i + radius;
            const int leave = i - radius - 1;
            if (enter < count) sum += base[enter * stride + channel];
            if (leave >= 0) sum -= base[leave * stride + channel];
            tmp[static_cast<std::size_t>(i) * 4 + channel] = sum;
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < 4; ++channel) {
            const std::uint32_t value = tmp[static_cast<std::size_t>(i) * 4 + channel];
            // Adding half the window rounds to the nearest value: a sum of 254 over 3 pixels gives
            // 85 instead of 84. Even 3 * 255 stays at 255, so the byte cannot overflow.
            base[i * stride + channel] = static_cast<std::uint8_t>((value + window / 2) / window);
        }
    }
}

// Three box passes each way come close to a Gaussian of about `radius` pixels.
void Blur(cairo_surface_t* surface, double radius) {
    // Half the radius on each side per pass: 12 pixels give a box of 13, and three passes spread a
    // pixel by up to 18. The minimum of 1 means that even a tiny radius softens a little.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 2.0)));
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            BoxPass(data + static_cast<std::ptrdiff_t>(y) * stride, width, 4, box, tmp);
        }
        for (int x = 0; x < width; ++x) {
            // A column is the same run with the row stride as its step. The stride comes from
            // cairo because rows may be longer than width * 4.
            BoxPass(data + static_cast<std::ptrdiff_t>(x) * 4, height, stride, box, tmp);
        }
    }
}

}  // namespace

void SetColor(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // Limits the radius to half the shorter side, so the corners meet instead of overlapping: 22
    // on a 40 x 30 rectangle becomes 15.
    const double r = std::min(radius, std::min(width, height) / 2.0);
    constexpr double quarter = std::numbers::pi / 2.0;
    // Without a new sub-path the first arc would be joined by a line to wherever the path last
    // ended. The arcs follow clockwise, and cairo draws the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -quarter, 0.0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0.0, quarter);
    cairo_arc(cr, x + r, y + height - r, r, quarter, 2.0 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * quarter, 3.0 * quarter);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Begins straight up, as y grows downwards, and alternates between the two radii; 4 points
        // make 8 corners, 45 degrees apart.
        const double angle = -std::numbers::pi / 2.0 + i * std::numbers::pi / points;
        const double radius = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double x, double y, double size) {
    // The outline is laid out on a 96 x 96 grid, symmetrical about 48, and scaled to the size:
    // with x 10 and size 48 the tip at 48 lands on 34.
    const auto px = [&](double u) { return x + u * size / 96.0; };
    const auto py = [&](double v) { return y + v * size / 96.0; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px(48), py(86));
    cairo_curve_to(cr, px(22), py(68), px(6), py(52), px(6), py(34));
    cairo_curve_to(cr, px(6), py(19), px(17), py(10), px(30), py(10));
    cairo_curve_to(cr, px(38), py(10), px(44), py(14), px(48), py(22));
    cairo_curve_to(cr, px(52), py(14), px(58), py(10), px(66), py(10));
    cairo_curve_to(cr, px(79), py(10), px(90), py(19), px(90), py(34));
    cairo_curve_to(cr, px(90), py(52), px(74), py(68), px(48), py(86));
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, Color top, double y1, Color bottom) {
    // Only y varies, so the colours run straight down. Parts of the path above y0 or below y1 take
    // the nearest end colour.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// The layer has the target's pixel size and the same matrix, so the callback draws in the caller's
// units and the result lands in place. Colour and line width are not carried over; the callback
// sets its own. A clip on the caller's context takes effect when the layer is painted.
void DrawBlurred(cairo_t* cr, double radius, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_surface_t* layer =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                   cairo_image_surface_get_height(target));
    cairo_t* layerContext = cairo_create(layer);
    cairo_set_matrix(layerContext, &matrix);
    cairo_set_line_cap(layerContext, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(layerContext, CAIRO_LINE_JOIN_ROUND);
    draw(layerContext);
    cairo_destroy(layerContext);

    cairo_surface_flush(layer);
    // Converts the radius to pixels: 12 units at density 2 blur over 24. The horizontal scale
    // stands for both directions, so the matrix should scale evenly and not rotate. The flush
    // before and the dirty mark after are what cairo asks for around direct pixel access.
    Blur(layer, radius * matrix.xx);
    cairo_surface_mark_dirty(layer);

    cairo_save(cr);
    // The layer is already in pixels; with the scale still in force it would be enlarged a second
    // time.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0.0, 0.0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

void CutOut(cairo_t* cr) {
    cairo_save(cr);
    // Clearing ignores the current colour and leaves full transparency inside the path. The
    // restore brings back the operator but not the path, which the fill has used up.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace UiArt
