/*
 * Paints vehicles for road, water, snow and space as cairo paths, from back to front. Land
 * vehicles stand on y 0 and cast a ground shadow; the boat's hull dips below y 0, and the
 * spacecraft are drawn around the origin. Car and bus share one wheel helper and call it last, so
 * the wheels overlap the bodywork. The detail flag adds a part such as luggage, a flame or a beam,
 * placed in the order according to what must cover it.
 */
#include <cmath>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen::Painters {
using namespace Paint;

namespace {

// Places the wheel by its radius: the centre is at y -r, so the tyre touches the ground at 0
// whatever its size. For r = 22 the centre is at -22 and the hub radius is 9.9.
void Wheel(cairo_t* cr, double x, double r) {
    Circle(cr, x, -r, r);
    Shaded(cr, kInk.Lighter(0.12), 2.4);
    Circle(cr, x, -r, r * 0.45);
    Rounded(cr, Rgb::Hex(0xc9ccd3), 1.6);
}

}  // namespace

void Car(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 100);
    if (p.detail) {
        cairo_rectangle(cr, -50, -108, 86, 8);
        Shaded(cr, kInk, 2);
        // Both cases end at y -108, the top of the rack, so they move with it.
        RoundRect(cr, -40, -136, 40, 28, 4);
        Shaded(cr, p.accent, 2);
        RoundRect(cr, 2, -130, 28, 22, 4);
        Shaded(cr, p.accent.HueShifted(60), 2);
    }
    cairo_move_to(cr, -90, -20);
    cairo_line_to(cr, -90, -52);
    cairo_curve_to(cr, -86, -62, -70, -64, -56, -64);
    cairo_line_to(cr, -38, -98);
    cairo_line_to(cr, 36, -98);
    cairo_line_to(cr, 60, -64);
    cairo_curve_to(cr, 80, -62, 94, -56, 96, -40);
    cairo_line_to(cr, 96, -20);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    // Two panes in one path, with the 8 units between x -4 and 4 left as the pillar.
    Polygon(cr, {-46, -66, -32, -90, -4, -90, -4, -66});
    Polygon(cr, {4, -66, 4, -90, 30, -90, 48, -66});
    Shaded(cr, kGlass, 2);
    // The headlight is flush with the nose at x 96, so the car faces right.
    RoundRect(cr, 84, -50, 12, 10, 3);
    Flat(cr, Rgb::Hex(0xfff0a0));
    Wheel(cr, -52, 22);
    Wheel(cr, 56, 22);
}

void Bus(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 150);
    RoundRect(cr, -150, -140, 300, 118, 18);
    Shaded(cr, p.main);
    for (int i = 0; i < 5; ++i) {
        // Panes are 40 wide and 50 apart. The fifth ends at x 106, just clear of the door at 116.
        RoundRect(cr, -134 + i * 50, -124, 40, 40, 5);
        Shaded(cr, kGlass, 2);
    }
    RoundRect(cr, 116, -124, 26, 90, 4);
    Shaded(cr, kGlass, 2);
    // The stripe follows the windows and door, so it runs across the door, which reaches down to y
    // -34.
    cairo_rectangle(cr, -150, -70, 300, 10);
    Flat(cr, p.accent);
    if (p.detail) {
        RoundRect(cr, -60, -166, 120, 26, 6);
        Shaded(cr, Rgb::Hex(0xf04a3a), 2);
        cairo_rectangle(cr, -40, -158, 80, 10);
        Flat(cr, kWhite);
    }
    Wheel(cr, -92, 26);
    Wheel(cr, 92, 26);
}

void Sailboat(cairo_t* cr, const Prop& p) {
    cairo_move_to(cr, -90, -26);
    cairo_line_to(cr, 96, -26);
    cairo_line_to(cr, 70, 10);
    cairo_line_to(cr, -66, 10);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    cairo_rectangle(cr, -90, -26, 186, 8);
    Flat(cr, kWhite, 0.85);
    // The mast is 6 wide and the sails start 6 from its centre, leaving a narrow gap on both
    // sides.
    cairo_move_to(cr, 0, -26);
    cairo_line_to(cr, 0, -220);
    Stroke(cr, Rgb::Hex(0x6b4a2e), 6);
    cairo_move_to(cr, 6, -210);
    cairo_curve_to(cr, 60, -150, 80, -90, 84, -40);
    cairo_line_to(cr, 6, -40);
    cairo_close_path(cr);
    Shaded(cr, p.accent);
    cairo_move_to(cr, -6, -190);
    cairo_curve_to(cr, -40, -140, -56, -90, -60, -44);
    cairo_line_to(cr, -6, -44);
    cairo_close_path(cr);
    Shaded(cr, p.accent.Darker(0.08));
    if (p.detail) {
        Polygon(cr, {2, -222, 48, -210, 2, -198});
        Shaded(cr, Rgb::Hex(0xe8322b), 2);
    }
}

void Rocket(cairo_t* cr, const Prop& p) {
    // The flame starts at y 80, above the tail at 84, so the hull painted later covers its upper
    // edge.
    if (p.detail) {
        cairo_move_to(cr, -22, 80);
        cairo_curve_to(cr, -20, 120, -6, 150, 0, 170);
        cairo_curve_to(cr, 6, 150, 20, 120, 22, 80);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xffa12b), 2);
        cairo_move_to(cr, -10, 80);
        cairo_curve_to(cr, -8, 104, -2, 124, 0, 134);
        cairo_curve_to(cr, 2, 124, 8, 104, 10, 80);
        cairo_close_path(cr);
        Flat(cr, Rgb::Hex(0xfff2a0));
    }
    // The inner edges of the fins lie inside the hull and disappear when it is painted over them.
    Polygon(cr, {-34, 40, -66, 86, -30, 80});
    Polygon(cr, {34, 40, 66, 86, 30, 80});
    Shaded(cr, p.accent);
    cairo_move_to(cr, 0, -120);
    cairo_curve_to(cr, 44, -80, 40, 40, 30, 84);
    cairo_line_to(cr, -30, 84);
    cairo_curve_to(cr, -40, 40, -44, -80, 0, -120);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Circle(cr, 0, -24, 18);
    Shaded(cr, kGlass, 4);
    // The nose has its own curves that trace the hull's upper end down to y -70. Reshape the hull
    // and these need the same change.
    cairo_move_to(cr, 0, -120);
    cairo_curve_to(cr, 20, -102, 28, -84, 32, -70);
    cairo_line_to(cr, -32, -70);
    cairo_curve_to(cr, -28, -84, -20, -102, 0, -120);
    cairo_close_path(cr);
    Shaded(cr, p.accent);
}

void Ufo(cairo_t* cr, const Prop& p) {
    if (p.detail) {
        Polygon(cr, {-40, 20, 40, 20, 90, 200, -90, 200});
        // The trapezoid stays the current path while the gradient is set up, because changing the
        // source does not touch the path. The beam fades from 0.7 alpha at the saucer to 0.1 at
        // the bottom.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 20, 0, 200);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 1, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 1, 0.6, 0.1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The dome is a full ellipse reaching y 18; the saucer painted next hides its lower part.
    Ellipse(cr, 0, -22, 44, 40);
    Shaded(cr, kGlass);
    Ellipse(cr, 0, 4, 96, 26);
    Shaded(cr, p.main);
    for (int i = -2; i <= 2; ++i) {
        Circle(cr, i * 34, 8, 6);
        Rounded(cr, Rgb::Hex(0xfff07a), 1.4);
    }
}

void Satellite(cairo_t* cr, const Prop& p) {
    cairo_move_to(cr, -100, 0);
    cairo_line_to(cr, 100, 0);
    Stroke(cr, kInk, 4);
    // The panels are 64 wide, so -104 and 40 place them evenly, 40 from the centre on both sides.
    // The body reaches 30, so 10 units of the boom stay visible between them.
    for (double x : {-104.0, 40.0}) {
        cairo_rectangle(cr, x, -22, 64, 44);
        Shaded(cr, p.accent, 2.4);
        // Lines at 21 and 43 split the panel into columns of 21, 22 and 21.
        cairo_move_to(cr, x + 21, -22);
        cairo_line_to(cr, x + 21, 22);
        cairo_move_to(cr, x + 43, -22);
        cairo_line_to(cr, x + 43, 22);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 64, 0);
        Stroke(cr, p.accent.Lighter(0.5), 1.4);
    }
    RoundRect(cr, -30, -32, 60, 64, 8);
    Shaded(cr, p.main);
    if (p.detail) {
        cairo_move_to(cr, 0, -32);
        cairo_line_to(cr, 0, -56);
        Stroke(cr, kInk, 3);
        cairo_move_to(cr, -30, -56);
        cairo_curve_to(cr, -20, -80, 20, -80, 30, -56);
        cairo_close_path(cr);
        Shaded(cr, kWhite, 2);
    }
}

void Sled(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    cairo_move_to(cr, -66, -4);
    cairo_line_to(cr, 60, -4);
    cairo_curve_to(cr, 80, -4, 84, -24, 70, -30);
    Stroke(cr, kInk.Lighter(0.25), 5);
    for (double x : {-44.0, 36.0}) {
        cairo_move_to(cr, x, -4);
        cairo_line_to(cr, x, -24);
    }
    Stroke(cr, kInk.Lighter(0.25), 5);
    // The seat covers y -38 to -22 and so hides the tops of the struts at -24.
    RoundRect(cr, -70, -38, 130, 16, 4);
    Shaded(cr, p.main);
    if (p.detail) {
        // The parcel stands on the seat's top edge at y -38. Its band is centred on x -17, the
        // middle of -40 to 6.
        cairo_rectangle(cr, -40, -80, 46, 42);
        Shaded(cr, p.accent.HueShifted(90), 2);
        cairo_rectangle(cr, -21, -80, 8, 42);
        Flat(cr, Rgb::Hex(0xf6d25a));
    }
}

}  // namespace Tools::Levelgen::Painters
