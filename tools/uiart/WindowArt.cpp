/*
 * Draws the tutorial pictures and the splash logo by combining a few shared pieces: a landscape
 * card, a finger, a ring and an arrow. The three public functions place these pieces by fractions
 * of the box they are given, and WindowSprites lists them with their sizes. The helpers take their
 * positions in the caller's current coordinates, which lets the splash logo turn whole cards by
 * rotating the context first. Later pieces cover earlier ones.
 */
#include "tools/uiart/WindowArt.h"

#include <cmath>
#include <numbers>

#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color Skin = Color::Hex(0xFFD3B0);
constexpr Color SkinDeep = Color::Hex(0xE7A982);
constexpr Color Hill = Color::Hex(0x66BB6A);
constexpr Color HillDeep = Color::Hex(0x388E3C);

// Strokes and then clears the current path, so the caller must fill with a preserving call or
// trace the shape again first. Half the line's width falls outside the path.
void Outline(cairo_t* cr, double width = kOutline * 2.0) {
    cairo_set_line_width(cr, width);
    SetColor(cr, Palette::Ink);
    cairo_stroke(cr);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The shape must go to `layer`, the context passed in for blurring, not to `cr`. It is offset
    // 4 right and 8 down, so it shows mainly at the card's lower right.
    DrawBlurred(cr, 8.0, [&](cairo_t* layer) {
        RoundedRect(layer, x + 4.0, y + 8.0, w, h, radius);
        SetColor(layer, Color::Grey(0.0, 0.28));
        cairo_fill(layer);
    });
}

// A small landscape picture: sky, sun, a hill and a tree, outlined in ink. `variant` moves
// the sun and drops the tree, so two cards differ the way the game's pictures do.
void PictureCard(cairo_t* cr, double x, double y, double w, double h, bool variant) {
    const double r = w * 0.1;
    // Comes before the clip, which would cut off the part of the shadow that lies beyond the card.
    SoftShadow(cr, x, y, w, h, r);
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // Clipping used up the path, so the card is traced again for the sky.
    RoundedRect(cr, x, y, w, h, r);
    FillVertical(cr, y, Palette::Sky, y + h, Palette::Cream);
    Circle(cr, x + w * (variant ? 0.28 : 0.74), y + h * 0.3, w * 0.11);
    SetColor(cr, Palette::Gold);
    cairo_fill(cr);
    // The hill overshoots the card by 2 units at the sides and bottom, and the clip trims it, so
    // no sliver of sky shows along the edges.
    cairo_move_to(cr, x - 2.0, y + h);
    cairo_curve_to(cr, x + w * 0.25, y + h * 0.45, x + w * 0.6, y + h * 0.55, x + w + 2.0,
                   y + h * 0.7);
    cairo_line_to(cr, x + w + 2.0, y + h + 2.0);
    cairo_close_path(cr);
    FillVertical(cr, y + h * 0.5, Hill, y + h, HillDeep);
    if (!variant) {
        // DrawTutorialTap and DrawTutorialPinch aim at the tree with the same 0.42 of the width
        // and nearly the same height (0.62 and 0.58); move the tree and their spots must follow.
        const double tx = x + w * 0.42;
        const double ty = y + h * 0.6;
        RoundedRect(cr, tx - w * 0.025, ty, w * 0.05, h * 0.2, 2.0);
        SetColor(cr, Palette::SandDeep);
        cairo_fill(cr);
        Circle(cr, tx, ty, w * 0.09);
        SetColor(cr, HillDeep);
        cairo_fill(cr);
    }
    // Lifts the clip before the outline, whose outer half would otherwise be lost.
    cairo_restore(cr);
    RoundedRect(cr, x, y, w, h, r);
    Outline(cr);
}

// A finger with its tip at (tipX, tipY), `size` long and `width` wide, turned by `angle`.
void Finger(cairo_t* cr, double tipX, double tipY, double size, double angle, double width) {
    cairo_save(cr);
    // With the tip as origin, turning leaves it in place. At angle 0 the finger points up with its
    // body below; a negative angle swings the body to the right.
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -width / 2.0, 0.0, width, size, width / 2.0);
    FillVertical(cr, 0.0, Skin, size, SkinDeep);
    RoundedRect(cr, -width / 2.0, 0.0, width, size, width / 2.0);
    Outline(cr);
    // The nail.
    RoundedRect(cr, -width * 0.28, width * 0.12, width * 0.56, width * 0.5, width * 0.22);
    SetColor(cr, Palette::White.WithAlpha(0.8));
    cairo_fill_preserve(cr);
    Outline(cr, kOutline);
    cairo_restore(cr);
}

void Ring(cairo_t* cr, double cx, double cy, double radius, Color color, double width) {
    Circle(cr, cx, cy, radius);
    cairo_set_line_width(cr, width);
    SetColor(cr, color);
    cairo_stroke(cr);
}

// An arrow from (x0, y0) to (x1, y1) with a head at the end.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // The barbs run 16 back from the tip at 0.6 radians to either side of the shaft. For an arrow
    // pointing right they end about 13.2 behind the tip and 9 above or below it.
    for (const double side : {0.6, -0.6}) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x1 - 16.0 * std::cos(angle + side), y1 - 16.0 * std::sin(angle + side));
    }
    cairo_set_line_width(cr, kLine);
    SetColor(cr, Palette::White);
    // Keeps the path for a second, thinner stroke, which leaves a white rim around the gold.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kLine * 0.55);
    SetColor(cr, Palette::GoldDeep);
    cairo_stroke(cr);
}

}  // namespace

void DrawTutorialTap(cairo_t* cr, double w, double h) {
    // The two pictures one above the other, the difference on the lower one ringed, and a
    // finger tapping it.
    const double cardW = w * 0.7;
    const double cardH = h * 0.36;
    const double x = w * 0.08;
    PictureCard(cr, x, h * 0.06, cardW, cardH, false);
    PictureCard(cr, x, h * 0.48, cardW, cardH, true);
    // The middle of the tree missing from the lower card. In the 220 box it is about (82, 155),
    // and the ring there has a radius of 22.
    const double spotX = x + cardW * 0.42;
    const double spotY = h * 0.48 + cardH * 0.62;
    // The wider white ring lies beneath the coral one and shows as a border of 0.3 kLine on each
    // side.
    Ring(cr, spotX, spotY, w * 0.1, Palette::White, kLine * 1.4);
    Ring(cr, spotX, spotY, w * 0.1, Palette::Coral, kLine * 0.8);
    // Ripples of the tap.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double r : {w * 0.15, w * 0.2}) {
        // Only a short arc on the right, at radii 33 and 44. The stroke ending each pass clears
        // the path, so the arcs are not joined.
        cairo_arc(cr, spotX, spotY, r, -0.2 * kPi, 0.15 * kPi);
        cairo_set_line_width(cr, kOutline * 1.6);
        SetColor(cr, Palette::Coral.WithAlpha(0.8));
        cairo_stroke(cr);
    }
    // The tip lands 11 right of and 11 below the spot, inside the ring. The body runs to about y =
    // 244, past the 220 box, so its far end is cut off and the finger seems to reach in from
    // below.
    Finger(cr, spotX + w * 0.05, spotY + h * 0.05, h * 0.42, -0.55, h * 0.14);
}

void DrawTutorialPinch(cairo_t* cr, double w, double h) {
    // One picture with a magnified spot, two fingertips moving apart.
    const double cardW = w * 0.7;
    const double cardH = h * 0.54;
    const double x = (w - cardW) / 2.0;
    const double y = (h - cardH) / 2.0;
    PictureCard(cr, x, y, cardW, cardH, false);
    // The zoom: a lens over the tree.
    const double cx = x + cardW * 0.42;
    const double cy = y + cardH * 0.58;
    Circle(cr, cx, cy, w * 0.12);
    SetColor(cr, Palette::White.WithAlpha(0.35));
    cairo_fill(cr);
    Ring(cr, cx, cy, w * 0.12, Palette::White, kLine);
    // Both arrows start outside the lens and stop short of the fingertips: in the 220 box they run
    // from 28.6 to 48.4 off its centre on each axis, and the tips are at 55.
    Arrow(cr, cx - w * 0.13, cy - h * 0.13, cx - w * 0.22, cy - h * 0.22);
    Arrow(cr, cx + w * 0.13, cy + h * 0.13, cx + w * 0.22, cy + h * 0.22);
    // The extra half turn sends this finger's body up and left, opposite to the other one, so the
    // two tips face each other.
    Finger(cr, cx - w * 0.25, cy - h * 0.25, h * 0.24, -0.8 + kPi, w * 0.13);
    Finger(cr, cx + w * 0.25, cy + h * 0.25, h * 0.24, -0.8, w * 0.13);
}

void DrawSplashLogo(cairo_t* cr, double w, double h) {
    // Two pictures, slightly turned, and a magnifying glass with a sparkle over them.
    const double cardW = w * 0.62;
    const double cardH = h * 0.42;
    cairo_save(cr);
    // Moving the origin first makes the card turn about this point rather than the box's corner;
    // the restore keeps the turn from adding to the next card's.
    cairo_translate(cr, w * 0.5, h * 0.34);
    cairo_rotate(cr, -0.09);
    PictureCard(cr, -cardW / 2.0 - w * 0.06, -cardH / 2.0, cardW, cardH, false);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.62);
    cairo_rotate(cr, 0.07);
    PictureCard(cr, -cardW / 2.0 + w * 0.06, -cardH / 2.0, cardW, cardH, true);
    cairo_restore(cr);

    const double gx = w * 0.62;
    const double gy = h * 0.56;
    const double radius = w * 0.16;
    // The handle, under the rim.
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, kPi * 0.25);
    // In the turned frame x runs towards the lower right. The handle starts at 0.9 of the radius,
    // inside the rim, so the rim drawn later covers the joint.
    RoundedRect(cr, radius * 0.9, -w * 0.035, w * 0.22, w * 0.07, w * 0.035);
    FillVertical(cr, -w * 0.035, Palette::Coral, w * 0.035, Palette::CoralLight);
    RoundedRect(cr, radius * 0.9, -w * 0.035, w * 0.22, w * 0.07, w * 0.035);
    Outline(cr);
    cairo_restore(cr);
    Circle(cr, gx, gy, radius);
    SetColor(cr, Palette::White.WithAlpha(0.3));
    cairo_fill(cr);
    Ring(cr, gx, gy, radius, Palette::Ink, kLine * 2.2);
    Ring(cr, gx, gy, radius, Palette::Gold, kLine * 1.4);
    // A glint on the upper left of the lens, since angles from -pi to -pi / 2 run from left to
    // top.
    cairo_arc(cr, gx, gy, radius * 0.7, -0.95 * kPi, -0.62 * kPi);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::White.WithAlpha(0.9));
    cairo_stroke(cr);
    // A sparkle where the glass found something.
    StarPath(cr, w * 0.84, h * 0.2, w * 0.07, w * 0.025, 4);
    SetColor(cr, Palette::Glow);
    cairo_fill_preserve(cr);
    Outline(cr, kOutline);
}

// The boxes are square, and the drawings count on it: the pinch offsets mix width and height, and
// its finger angles suit a diagonal near 45 degrees.
std::vector<SpriteRecipe> WindowSprites() {
    return {
        {"tutorial_tap", 220, 220, {}, Coloring::OwnColors, 0, DrawTutorialTap},
        {"tutorial_pinch", 220, 220, {}, Coloring::OwnColors, 0, DrawTutorialPinch},
        {"splash_logo", 520, 520, {}, Coloring::OwnColors, 0, DrawSplashLogo},
    };
}

}  // namespace UiArt
