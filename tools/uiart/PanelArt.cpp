/*
 * Draws the panels, buttons, bars and toggle parts as flat white shapes with grey or black
 * shading. Depth comes from painting two similar shapes slightly apart, so the order matters: the
 * later one leaves only a thin edge of the earlier one visible. A grey edge below reads as raised,
 * one above as sunken.
 */
#include "tools/uiart/Art.h"
#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

constexpr double kButtonRadius = 44.0;
constexpr double kButtonLip = 10.0;
constexpr double kPanelRadius = 56.0;

// A face over a grey lip one step lower: reads as a pressable slab under any tint.
void Slab(cairo_t* cr, double w, double h, double radius) {
    // Both rectangles have the same size, so just the lowest kButtonLip units of the grey stay
    // visible. The height must exceed kButtonLip.
    RoundedRect(cr, 0.0, kButtonLip, w, h - kButtonLip, radius);
    SetColor(cr, Palette::Lip);
    cairo_fill(cr);
    RoundedRect(cr, 0.0, 0.0, w, h - kButtonLip, radius);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

// A pill whose ends are half circles of the pill's height.
void Pill(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x, y, w, h, h / 2.0);
}

}  // namespace

void DrawButton(cairo_t* cr, double w, double h) {
    Slab(cr, w, h, kButtonRadius);
}

void DrawRoundButton(cairo_t* cr, double w, double h) {
    // The face is a true circle only when h is w + kButtonLip, such as 100 by 110. At 100 by 100
    // the face is 100 by 90 and the radius is clamped to 45, giving a pill.
    Slab(cr, w, h, w / 2.0);
}

void DrawPanel(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 0.0, 0.0, w, h, kPanelRadius);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

void DrawPanelShadow(cairo_t* cr, double w, double h) {
    DrawBlurred(cr, 24.0, [&](cairo_t* layer) {
        // The margins leave room for the blur. They are 36 above and 28 below, which drops the
        // shadow by 4 units.
        RoundedRect(layer, 32.0, 36.0, w - 64.0, h - 64.0, kPanelRadius);
        SetColor(layer, Color::Grey(0.0, 0.35));
        cairo_fill(layer);
    });
}

void DrawPill(cairo_t* cr, double w, double h) {
    Pill(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

void DrawWhite(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

void DrawBadge(cairo_t* cr, double w, double h) {
    Circle(cr, w / 2.0, h / 2.0, w / 2.0 - 2.0);
    SetColor(cr, Palette::Lip);
    cairo_fill(cr);
    // The face is 3 units smaller and 1 higher, so the rim is 2 units thick at the top and 4 at
    // the bottom.
    Circle(cr, w / 2.0, h / 2.0 - 1.0, w / 2.0 - 2.0 - kOutline);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

void DrawProgressTrack(cairo_t* cr, double w, double h) {
    Pill(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::Lip);
    cairo_fill(cr);
    Pill(cr, 0.0, kOutline + 1.0, w, h - kOutline - 1.0);
    SetColor(cr, Palette::Shade);
    cairo_fill(cr);
}

void DrawProgressFill(cairo_t* cr, double w, double h) {
    Pill(cr, 0.0, 0.0, w, h);
    cairo_save(cr);
    // The clip keeps the shaded band inside the pill's round ends, and the preserved path serves
    // the white fill. Only the restore can widen the clip again.
    cairo_clip_preserve(cr);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.0, h * 0.62, w, h);
    SetColor(cr, Palette::Shade);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawToggleTrack(cairo_t* cr, double w, double h) {
    Pill(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::Lip);
    cairo_fill(cr);
    Pill(cr, 0.0, 6.0, w, h - 6.0);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
}

void DrawToggleKnob(cairo_t* cr, double w, double h) {
    const double radius = w / 2.0 - 10.0;
    DrawBlurred(cr, 6.0, [&](cairo_t* layer) {
        // In a square sprite the lowered shadow ends 6 units from the bottom edge, equal to the
        // blur radius.
        Circle(layer, w / 2.0, h / 2.0 + 4.0, radius);
        SetColor(layer, Color::Grey(0.0, 0.35));
        cairo_fill(layer);
    });
    Circle(cr, w / 2.0, h / 2.0, radius);
    FillVertical(cr, h / 2.0 - radius, Palette::White, h / 2.0 + radius, Color::Grey(0.9));
}

}  // namespace UiArt
