/*
 * Draws the level map's stones, pin and path markers in their own palette colours, in layers from
 * back to front: blurred shadow or glow first, then fills, outlines and highlights. Sizes derive
 * from w and h, while stroke widths and margins are fixed, so very small sprites leave no room for
 * the shape. The three DrawPath functions share one radius and a 6-unit ring, so one can replace
 * another in place. The colour and line width set here stay on the context afterwards.
 */
#include "tools/uiart/Art.h"
#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

constexpr double kSlotLip = 10.0;

// A round stepping stone of the level map: a face over a darker lip, outlined in ink.
void Stone(cairo_t* cr, double w, double h, Color face, Color lip) {
    const double radius = w / 2.0 - kOutline;
    const double cx = w / 2.0;
    // The face is centred in the height left above the lip. In a 100 by 100 sprite, faceY is 45
    // and the discs have radius 41, so with 3 units of visible outline the stone spans y 1 to 99.
    // A sprite clearly lower than it is wide would clip it.
    const double faceY = (h - kSlotLip) / 2.0;
    DrawBlurred(cr, 6.0, [&](cairo_t* layer) {
        cairo_save(layer);
        cairo_translate(layer, cx, h - 14.0);
        cairo_scale(layer, 1.0, 0.25);
        Circle(layer, 0.0, 0.0, radius * 0.9);
        // Restoring before the fill keeps the squashed path but drops the transform.
        cairo_restore(layer);
        SetColor(layer, Color::Grey(0.0, 0.25));
        cairo_fill(layer);
    });
    // One ink outline around face and lip together, then the lip, then the face over it.
    Circle(cr, cx, faceY + kSlotLip, radius - 6.0);
    Circle(cr, cx, faceY, radius - 6.0);
    // The discs painted next cover the inner half of this stroke, so only kOutline of it shows.
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::Ink);
    cairo_stroke(cr);
    Circle(cr, cx, faceY + kSlotLip, radius - 6.0);
    SetColor(cr, lip);
    cairo_fill(cr);
    Circle(cr, cx, faceY, radius - 6.0);
    FillVertical(cr, faceY - radius, face, faceY + radius, lip);
    // The lip disc has covered the lower part of the face's ink ring; this fainter stroke marks
    // that edge again.
    Circle(cr, cx, faceY, radius - 6.0);
    cairo_set_line_width(cr, kOutline);
    SetColor(cr, Palette::Ink.WithAlpha(0.35));
    cairo_stroke(cr);
    // A soft rim light along the top of the face.
    Circle(cr, cx, faceY, radius - 6.0 - kLine);
    cairo_set_line_width(cr, kOutline);
    SetColor(cr, Palette::White.WithAlpha(0.55));
    cairo_stroke(cr);
}

}  // namespace

void DrawMapSlot(cairo_t* cr, double w, double h) {
    Stone(cr, w, h, Palette::Cream, Palette::SandDeep);
}

void DrawMapSlotDone(cairo_t* cr, double w, double h) {
    Stone(cr, w, h, Palette::Mint, Palette::MintDeep);
}

void DrawMapMarker(cairo_t* cr, double w, double h) {
    const double cx = w / 2.0;
    const double radius = w / 2.0 - 2.0 * kOutline;
    const double headY = radius + kOutline * 2.0;
    const double tipY = h - 16.0;
    DrawBlurred(cr, 4.0, [&](cairo_t* layer) {
        cairo_save(layer);
        cairo_translate(layer, cx, tipY);
        cairo_scale(layer, 1.0, 0.3);
        Circle(layer, 0.0, 0.0, radius * 0.55);
        cairo_restore(layer);
        SetColor(layer, Color::Grey(0.0, 0.35));
        cairo_fill(layer);
    });
    // A teardrop pin: the head's circle running into a point at the bottom.
    cairo_new_sub_path(cr);
    // Cairo sweeps from 2.55 over the top to 0.59 plus a full turn, about 248 degrees. The angles
    // mirror each other (pi - 0.59 is about 2.55), so the open part faces down and the pin's sides
    // are symmetrical.
    cairo_arc(cr, cx, headY, radius, 2.55, 0.59);
    cairo_line_to(cr, cx, tipY);
    cairo_close_path(cr);
    FillVertical(cr, 0.0, Palette::CoralLight, tipY, Palette::Coral);
    // The stroke repeats the fill's outline, so the angles and tip must be changed in both places.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, headY, radius, 2.55, 0.59);
    cairo_line_to(cr, cx, tipY);
    cairo_close_path(cr);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::Ink);
    cairo_stroke(cr);
    Circle(cr, cx, headY, radius * 0.42);
    SetColor(cr, Palette::White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline);
    SetColor(cr, Palette::Ink);
    cairo_stroke(cr);
}

void DrawMapPathDot(cairo_t* cr, double w, double h) {
    Circle(cr, w / 2.0, h / 2.0, w / 2.0 - kOutline);
    SetColor(cr, Palette::Cream);
    cairo_fill_preserve(cr);
    // Half of this stroke lies outside the circle and reaches exactly to the sprite's edge.
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::SandDeep);
    cairo_stroke(cr);
}

void DrawPathPlaceholder(cairo_t* cr, double w, double h) {
    const double radius = w / 2.0 - 8.0;
    Circle(cr, w / 2.0, h / 2.0, radius);
    SetColor(cr, Palette::Ink.WithAlpha(0.25));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6.0);
    SetColor(cr, Palette::White.WithAlpha(0.9));
    cairo_stroke(cr);
}

void DrawPathCurrent(cairo_t* cr, double w, double h) {
    const double radius = w / 2.0 - 8.0;
    DrawBlurred(cr, 6.0, [&](cairo_t* layer) {
        Circle(layer, w / 2.0, h / 2.0, radius + 2.0);
        SetColor(layer, Palette::Sky.WithAlpha(0.9));
        cairo_fill(layer);
    });
    Circle(cr, w / 2.0, h / 2.0, radius);
    cairo_set_line_width(cr, 6.0);
    SetColor(cr, Palette::White);
    cairo_stroke(cr);
    Circle(cr, w / 2.0, h / 2.0, radius * 0.38);
    // The dot uses the white still set from the ring. The space between them is left unfilled, so
    // the glow shows there.
    cairo_fill(cr);
}

void DrawPathCompleted(cairo_t* cr, double w, double h) {
    const double radius = w / 2.0 - 8.0;
    Circle(cr, w / 2.0, h / 2.0, radius);
    SetColor(cr, Palette::Mint);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::MintDeep);
    cairo_stroke(cr);
    // The tick is laid out for a radius of 24, that is w = 64, where s is 1. Its points scale with
    // the sprite, but its line width does not.
    const double s = radius / 24.0;
    cairo_move_to(cr, w / 2.0 - 11.0 * s, h / 2.0 + 1.0 * s);
    cairo_line_to(cr, w / 2.0 - 3.0 * s, h / 2.0 + 9.0 * s);
    cairo_line_to(cr, w / 2.0 + 12.0 * s, h / 2.0 - 8.0 * s);
    cairo_set_line_width(cr, 6.0);
    SetColor(cr, Palette::White);
    cairo_stroke(cr);
}

}  // namespace UiArt
