/*
 * Paints the board's feedback sprites from strokes, fills and gradients, sized from the box they
 * are given. Soft light is drawn through a blurred layer and crisp lines go over it, so the order
 * of the calls is the order of the layers. Colour and line width persist in the cairo context, so
 * they are set again before each stroke that needs other ones. Lengths are in 1x units, and the
 * fixed insets leave room for stroke widths and blur inside the box.
 */
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "tools/uiart/Art.h"
#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

constexpr double kFrameRadius = 22.0;
// Outline and colour stroke of the difference border, centred on the same path.
constexpr double kFrameStroke = kLine + 2.0 * kOutline;

// A wide ink stroke and a narrower coloured one share a path, which leaves an ink rim of kOutline
// on either side of the colour. Strokes straddle their path, so the inset of half the width puts
// the outer edge exactly on the box.
void FrameRing(cairo_t* cr, double w, double h, Color color) {
    const double inset = kFrameStroke / 2.0;
    RoundedRect(cr, inset, inset, w - 2.0 * inset, h - 2.0 * inset, kFrameRadius);
    cairo_set_line_width(cr, kFrameStroke);
    SetColor(cr, Palette::Ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kLine);
    SetColor(cr, color);
    cairo_stroke(cr);
}

// A four-pointed twinkle.
void Sparkle(cairo_t* cr, double cx, double cy, double size) {
    StarPath(cr, cx, cy, size, size * 0.28, 4);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

// Offsets run from 0 at the centre to 1 at the radius. The context holds its own reference to the
// gradient once it is the source, so destroying it here only drops the local one.
void RadialFill(cairo_t* cr, double cx, double cy, double radius,
                std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    for (const auto& [offset, color] : stops) {
        cairo_pattern_add_color_stop_rgba(gradient, offset, color.r, color.g, color.b, color.a);
    }
    Circle(cr, cx, cy, radius);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

}  // namespace

void DrawDiffFramePlaying(cairo_t* cr, double w, double h) {
    FrameRing(cr, w, h, Palette::Mint);
}

// At 128 x 128 the upper twinkle covers x 105 to 125 and y 3 to 23, well inside a corner of 40.
void DrawDiffFrameWon(cairo_t* cr, double w, double h) {
    FrameRing(cr, w, h, Palette::Gold);
    // Twinkles sit inside the corners, which the nine-slice never stretches.
    Sparkle(cr, w - 13.0, 13.0, 10.0);
    Sparkle(cr, 12.0, h - 12.0, 7.0);
}

void DrawDiffFrameGlow(cairo_t* cr, double w, double h) {
    // Has to match the padding given in the catalogue. The stroke reaches 13 units beyond its
    // path, which leaves 19 of the 32 for the blur to die out before the edge of the picture.
    constexpr double kPad = 32.0;
    DrawBlurred(cr, 12.0, [&](cairo_t* layer) {
        RoundedRect(layer, kPad, kPad, w - 2.0 * kPad, h - 2.0 * kPad, kFrameRadius);
        cairo_set_line_width(layer, 26.0);
        SetColor(layer, Palette::Glow);
        cairo_stroke(layer);
    });
}

void DrawDiffFrameShine(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 0.0, 0.0, w, h, kFrameRadius);
    // The gradient runs from corner to corner, so the light forms slanting bands: a strong one
    // peaking at 0.40 and a weaker one at 0.54, with a dip between them.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, 0.0, w, h);
    cairo_pattern_add_color_stop_rgba(gradient, 0.00, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.30, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.40, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(gradient, 0.48, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(gradient, 0.54, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(gradient, 0.62, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 1.00, 1, 1, 1, 0.0);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// In a box of 256 the ring starts 51 units from the centre, peaks at about 108 and is gone at 128,
// so the edge of the filled circle never shows.
void DrawWaveBack(cairo_t* cr, double w, double h) {
    // A ring of light, clear in the middle. Pale coral thinly spread over a wide area turns a
    // dark background a muddy mauve; saturated coral gathered into a band stays coral there and
    // reads as a soft pink on a light one.
    RadialFill(cr, w / 2.0, h / 2.0, w / 2.0,
               {{0.0, Palette::Coral.WithAlpha(0.0)},
                {0.4, Palette::Coral.WithAlpha(0.0)},
                {0.84, Palette::Coral.WithAlpha(0.75)},
                {1.0, Palette::Coral.WithAlpha(0.0)}});
}

void DrawWaveFront(cairo_t* cr, double w, double h) {
    // In a box of 256 the radius is 106 and the glow's stroke ends at 115, leaving 13 units for
    // the blur to fade.
    const double radius = w / 2.0 - 22.0;
    DrawBlurred(cr, 8.0, [&](cairo_t* layer) {
        Circle(layer, w / 2.0, h / 2.0, radius);
        cairo_set_line_width(layer, 18.0);
        SetColor(layer, Palette::CoralLight.WithAlpha(0.9));
        cairo_stroke(layer);
    });
    Circle(cr, w / 2.0, h / 2.0, radius);
    cairo_set_line_width(cr, kLine);
    SetColor(cr, Palette::Coral);
    cairo_stroke(cr);
}

void DrawWrongFrame(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 0.0, 0.0, w, h, kFrameRadius * 2.0);
    cairo_save(cr);
    // The glow's stroke runs along the box edge, and clipping removes its outer half, so the light
    // falls inwards only. Clipping uses up the path, hence the same rectangle is built again
    // inside the layer.
    cairo_clip(cr);
    DrawBlurred(cr, 12.0, [&](cairo_t* layer) {
        RoundedRect(layer, 0.0, 0.0, w, h, kFrameRadius * 2.0);
        cairo_set_line_width(layer, 28.0);
        SetColor(layer, Palette::Coral.WithAlpha(0.8));
        cairo_stroke(layer);
    });
    // The radius shrinks by the same half line as the rectangle, which keeps the corners
    // concentric with the clip.
    RoundedRect(cr, kLine / 2.0, kLine / 2.0, w - kLine, h - kLine,
                kFrameRadius * 2.0 - kLine / 2.0);
    cairo_set_line_width(cr, kLine);
    SetColor(cr, Palette::Coral);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawWrongMark(cairo_t* cr, double w, double h) {
    // The outline is centred on the circle and kOutline * 2 wide, so this inset lets it just touch
    // the box.
    const double radius = w / 2.0 - kOutline;
    Circle(cr, w / 2.0, h / 2.0, radius);
    SetColor(cr, Palette::Coral);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::Ink);
    cairo_stroke(cr);
    // The arms run diagonally, so their ends lie at 0.42 * 1.41 = 0.59 of the radius, clear of the
    // outline.
    const double arm = radius * 0.42;
    cairo_move_to(cr, w / 2.0 - arm, h / 2.0 - arm);
    cairo_line_to(cr, w / 2.0 + arm, h / 2.0 + arm);
    cairo_move_to(cr, w / 2.0 + arm, h / 2.0 - arm);
    cairo_line_to(cr, w / 2.0 - arm, h / 2.0 + arm);
    cairo_set_line_width(cr, kLine * 1.5);
    SetColor(cr, Palette::White);
    cairo_stroke(cr);
}

void DrawHintHighlight(cairo_t* cr, double w, double h) {
    const double radius = w / 2.0 - 26.0;
    Circle(cr, w / 2.0, h / 2.0, radius);
    SetColor(cr, Palette::Sky.WithAlpha(0.14));
    cairo_fill(cr);
    DrawBlurred(cr, 10.0, [&](cairo_t* layer) {
        Circle(layer, w / 2.0, h / 2.0, radius);
        cairo_set_line_width(layer, 26.0);
        SetColor(layer, Palette::Sky.WithAlpha(0.85));
        cairo_stroke(layer);
    });
    // The same two strokes as in FrameRing, laid over the glow: the wide one stays visible as a
    // rim around the white line.
    Circle(cr, w / 2.0, h / 2.0, radius);
    cairo_set_line_width(cr, kFrameStroke);
    SetColor(cr, Palette::SkyDeep);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kLine);
    SetColor(cr, Palette::White);
    cairo_stroke(cr);
    // Four short ticks point at the spot, so the ring reads as "look here" at any zoom.
    cairo_set_line_width(cr, kLine);
    SetColor(cr, Palette::White);
    for (int i = 0; i < 4; ++i) {
        // The offset of 45 degrees puts the ticks on the diagonals. Each lies inside the ring,
        // from 22 to 10 units short of it.
        const double angle = i * std::numbers::pi / 2.0 + std::numbers::pi / 4.0;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        cairo_move_to(cr, w / 2.0 + c * (radius - 22.0), h / 2.0 + s * (radius - 22.0));
        cairo_line_to(cr, w / 2.0 + c * (radius - 10.0), h / 2.0 + s * (radius - 10.0));
    }
    cairo_stroke(cr);
}

}  // namespace UiArt
