/*
 * Paints furniture, kitchenware, beach and harbour things, and also a planet and a star, as cairo
 * paths filled by the Paint helpers. Standing objects rest on y 0 with height in negative y; the
 * planet, star and clock are centred on the origin. Parts are painted from back to front, so
 * joints are hidden by whatever comes later. The detail flag may add a part, but it can also
 * switch state, as with the lit lamp, the closed chest lid or the time on the clock. Clips,
 * transforms and fill rules live in the shared context and are put back before a painter returns.
 */
#include <cmath>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen::Painters {
using namespace Paint;

// Adds a closed star to the path without painting it, so the caller picks the fill. It visits
// points * 2 corners, alternately on the outer and inner radius, starting straight up at -pi / 2.
// Five points give ten corners 36 degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    // Dropping the current point makes the first cairo_line_to act as a move, so no stray line
    // joins the star to an earlier shape.
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Planet(cairo_t* cr, const Prop& p) {
    // The full ring is painted first and then covered by the planet, which leaves its far side
    // looking hidden. The near half is painted again at the end.
    if (p.detail) {
        Ellipse(cr, 0, 0, 130, 30);
        Ellipse(cr, 0, 0, 104, 18);
        // Even-odd turns the inner ellipse into a hole; under the winding rule two ellipses drawn
        // the same way would fill solid. The rule stays in the context, so it is set back right
        // after painting.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Shaded(cr, p.accent, 2.4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    Circle(cr, 0, 0, 80);
    Rounded(cr, p.main);
    cairo_save(cr);
    // The bands are 100 to either side, wider than the planet, and this clip trims them to its
    // curve. Its radius of 78 against 80 keeps them off the rim.
    Circle(cr, 0, 0, 78);
    cairo_clip(cr);
    for (double y : {-40.0, 6.0, 44.0}) Ellipse(cr, 0, y, 100, 8);
    Flat(cr, p.main.Darker(0.25), 0.5);
    cairo_restore(cr);
    if (p.detail) {
        // The front half of the ring passes over the planet.
        cairo_save(cr);
        // With y pointing down, 0 to 40 is the lower half. The rectangle is larger than the ring's
        // 130 by 30 reach, so only the planet's middle line cuts the ring.
        cairo_rectangle(cr, -140, 0, 280, 40);
        cairo_clip(cr);
        Ellipse(cr, 0, 0, 130, 30);
        Ellipse(cr, 0, 0, 104, 18);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Shaded(cr, p.accent, 2.4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_restore(cr);
    }
}

void Star(cairo_t* cr, const Prop& p) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 6, 0, 0, 48);
    cairo_pattern_add_color_stop_rgba(glow, 0, p.main.r, p.main.g, p.main.b, 0.55);
    // Both stops share one colour and differ only in alpha, so the glow fades out without shifting
    // hue.
    cairo_pattern_add_color_stop_rgba(glow, 1, p.main.r, p.main.g, p.main.b, 0);
    cairo_set_source(cr, glow);
    Circle(cr, 0, 0, 48);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    StarPath(cr, 0, 0, 30, 13, 5);
    Shaded(cr, p.main, 2.2);
}

void Parasol(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 90);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 12, -190);
    Stroke(cr, Rgb::Hex(0x6b4a2e), 6);
    cairo_save(cr);
    // From here the origin is the top of the pole, so the canopy can be drawn level and then
    // tilted by 0.1 radians about that point.
    cairo_translate(cr, 12, -190);
    cairo_rotate(cr, 0.1);
    // A dome with a scalloped hem, striped by clipping wedges from its top.
    auto dome = [&] {
        cairo_move_to(cr, -110, 0);
        cairo_curve_to(cr, -100, -84, 100, -84, 110, 0);
        for (int k = 0; k < 6; ++k) {
            // Six scallops run from right to left, 220 / 6 or about 36.7 wide. The first goes from
            // 110 to 73.3 and the last ends at -110, where the dome began.
            double x0 = 110 - k * 220.0 / 6, x1 = x0 - 220.0 / 6;
            cairo_curve_to(cr, x0 - 6, 16, x1 + 6, 16, x1, 0);
        }
        cairo_close_path(cr);
    };
    dome();
    Shaded(cr, p.main);
    cairo_save(cr);
    // Painting used up the first outline, so it is built again to serve as the clip.
    dome();
    cairo_clip(cr);
    // Odd steps give three white wedges, the first from -73.3 to -36.7 at the hem. They start
    // above the dome and end at y 20, below the scallops, so the clip decides their visible edge.
    for (int i = 1; i < 6; i += 2) {
        Polygon(cr, {0, -70, -110 + i * 220.0 / 6, 20, -110 + (i + 1) * 220.0 / 6, 20});
    }
    Flat(cr, kWhite);
    // The clip has to go before the knob, which sticks out above the dome.
    cairo_restore(cr);
    if (p.detail) {
        Circle(cr, 0, -64, 11);
        Rounded(cr, p.accent, 2);
    }
    cairo_restore(cr);
}

void BeachBall(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 40);
    const Rgb colours[] = {p.main, kWhite, p.accent, kWhite, p.main.HueShifted(200), kWhite};
    for (int i = 0; i < 6; ++i) {
        double a0 = i * M_PI / 3, a1 = a0 + M_PI / 3;
        // Starting at the centre makes cairo join it to the arc with a straight line, and closing
        // the path completes the pie slice.
        cairo_move_to(cr, 0, -36);
        cairo_arc(cr, 0, -36, 36, a0, a1);
        cairo_close_path(cr);
        Flat(cr, colours[i]);
    }
    Circle(cr, 0, -36, 36);
    Rounded(cr, kWhite, 2.4);
    // Repaint the segments over the shading with some transparency so the ball keeps its volume.
    for (int i = 0; i < 6; i += 2) {
        double a0 = i * M_PI / 3, a1 = a0 + M_PI / 3;
        cairo_move_to(cr, 0, -36);
        cairo_arc(cr, 0, -36, 35, a0, a1);
        cairo_close_path(cr);
        Flat(cr, colours[i], 0.85);
    }
    Circle(cr, -12, -50, 7);
    Flat(cr, kWhite, 0.7);
}

void LampPost(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 30);
    // A lit lamp needs both this glow and the bright pane colour further down, which test the same
    // flag. The glow comes first so that the post stands in front of it.
    if (p.detail) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, -200, 10, 0, -200, 90);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.92, 0.55, 0.85);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.92, 0.55, 0);
        cairo_set_source(cr, glow);
        Circle(cr, 0, -200, 90);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_rectangle(cr, -20, -16, 40, 16);
    Polygon(cr, {-7, -16, -5, -180, 5, -180, 7, -16});
    Shaded(cr, p.main);
    Polygon(cr, {-18, -180, 18, -180, 12, -214, -12, -214});
    Shaded(cr, p.detail ? kLitWindow : kGlass.Darker(0.2), 2.4);
    // The roof starts at y -212, two units below the top of the lantern at -214, so they overlap.
    Polygon(cr, {-22, -212, 22, -212, 0, -232});
    Shaded(cr, p.main);
}

void Bench(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 80);
    for (double x : {-60.0, 52.0}) cairo_rectangle(cr, x, -36, 8, 36);
    Shaded(cr, kInk.Lighter(0.2), 2);
    // The seat spans y -44 to -32 and is painted after the legs, covering their tops at -36.
    RoundRect(cr, -76, -44, 152, 12, 3);
    Shaded(cr, p.main);
    if (p.detail) {
        // Detail adds a backrest. These posts end at y -44, exactly on the seat's upper edge, and
        // the two slats are painted over them.
        for (double x : {-60.0, 52.0}) cairo_rectangle(cr, x, -84, 8, 40);
        Shaded(cr, kInk.Lighter(0.2), 2);
        RoundRect(cr, -76, -86, 152, 12, 3);
        RoundRect(cr, -76, -66, 152, 12, 3);
        Shaded(cr, p.main);
    }
}

void Barrel(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 40);
    cairo_move_to(cr, -30, 0);
    // The control points at ±42 bulge the side to x 39 at mid height, a quarter of 30 plus three
    // quarters of 42. Hoops reach 38, so widen them together with the belly.
    cairo_curve_to(cr, -42, -30, -42, -60, -30, -90);
    cairo_line_to(cr, 30, -90);
    cairo_curve_to(cr, 42, -60, 42, -30, 30, 0);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    for (double y : {-18.0, -72.0}) cairo_rectangle(cr, -38, y - 4, 76, 8);
    Shaded(cr, Rgb::Hex(0x6d6f78), 2);
    if (p.detail) {
        cairo_rectangle(cr, -38, -49, 76, 8);
        Shaded(cr, Rgb::Hex(0xd0a040), 2);
    }
}

void Crate(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 50);
    cairo_rectangle(cr, -44, -88, 88, 88);
    Shaded(cr, p.main);
    cairo_rectangle(cr, -36, -80, 72, 72);
    Stroke(cr, p.main.Darker(0.35), 3);
    if (p.detail) {
        // The braces run between the corners of the inner frame, so a change to its inset of 8
        // must be made here too.
        cairo_move_to(cr, -36, -80);
        cairo_line_to(cr, 36, -8);
        cairo_move_to(cr, 36, -80);
        cairo_line_to(cr, -36, -8);
        Stroke(cr, p.main.Darker(0.35), 8);
    }
}

void Buoy(cairo_t* cr, const Prop& p) {
    // The lamp and its glow go in before the body, which then covers the lower part of the glow.
    if (p.detail) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, -100, 4, 0, -100, 40);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.6, 0);
        cairo_set_source(cr, glow);
        Circle(cr, 0, -100, 40);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        Circle(cr, 0, -100, 9);
        Rounded(cr, kLitWindow, 2);
    }
    cairo_move_to(cr, -36, 0);
    cairo_curve_to(cr, -36, -30, -18, -80, 0, -90);
    cairo_curve_to(cr, 18, -80, 36, -30, 36, 0);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Polygon(cr, {-26, -36, 26, -36, 18, -56, -18, -56});
    Flat(cr, kWhite, 0.95);
    // Painted last, this collar hides the flat bottom edge of the body. The buoy has no ground
    // shadow.
    Ellipse(cr, 0, 2, 42, 10);
    Shaded(cr, p.main.Darker(0.2), 2.4);
}

void Chest(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    if (p.detail) {
        for (int i = 0; i < 7; ++i) Circle(cr, -40 + i * 13, -66 - (i % 3) * 6, 9);
        Rounded(cr, Rgb::Hex(0xf6c52a), 2);
        cairo_move_to(cr, -56, -62);
        cairo_line_to(cr, -50, -110);
        cairo_line_to(cr, 56, -110);
        cairo_line_to(cr, 56, -62);
        cairo_close_path(cr);
        Shaded(cr, p.main.Darker(0.2));
    }
    RoundRect(cr, -60, -62, 120, 62, 6);
    Shaded(cr, p.main);
    // The domed lid belongs to the closed chest only, so it is left out when detail is set.
    if (!p.detail) {
        cairo_move_to(cr, -60, -62);
        cairo_curve_to(cr, -60, -100, 60, -100, 60, -62);
        cairo_close_path(cr);
        Shaded(cr, p.main.Lighter(0.1));
    }
    for (double x : {-46.0, 38.0}) cairo_rectangle(cr, x, -62, 8, 62);
    Shaded(cr, Rgb::Hex(0xd9a92c), 2);
    // The lock spans y -66 to -46 and so straddles the seam at -62.
    cairo_rectangle(cr, -9, -66, 18, 20);
    Shaded(cr, Rgb::Hex(0xd9a92c), 2);
}

void Pot(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    for (int s = -1; s <= 1; s += 2) {
        // The handles start at x ±52, inside the wall, and the body painted next covers those
        // inner ends.
        RoundRect(cr, s > 0 ? 52 : -76, -66, 24, 12, 5);
        Shaded(cr, kInk.Lighter(0.25), 2);
    }
    cairo_move_to(cr, -58, -74);
    cairo_line_to(cr, 58, -74);
    cairo_line_to(cr, 52, -8);
    cairo_curve_to(cr, 50, 0, -50, 0, -52, -8);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Ellipse(cr, 0, -74, 58, 10);
    Shaded(cr, p.main.Darker(0.3), 2.4);
    if (p.detail) {
        // The lid is 62 to either side against 58 for the opening, so it overhangs the rim.
        Ellipse(cr, 0, -80, 62, 14);
        Shaded(cr, Rgb::Hex(0xc8ccd4));
        Ellipse(cr, 0, -96, 12, 8);
        Shaded(cr, kInk.Lighter(0.25), 2);
    }
}

void Kettle(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 56);
    // The spout begins inside the outline of the body, which is painted later and covers its root.
    cairo_move_to(cr, 40, -40);
    cairo_curve_to(cr, 60, -50, 70, -74, 84, -86);
    cairo_line_to(cr, 90, -80);
    cairo_curve_to(cr, 78, -60, 70, -30, 44, -16);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    cairo_move_to(cr, -30, -96);
    cairo_curve_to(cr, -30, -136, 30, -136, 30, -96);
    Stroke(cr, kInk.Lighter(0.2), 8);
    cairo_move_to(cr, -52, 0);
    cairo_curve_to(cr, -62, -60, -40, -104, 0, -104);
    cairo_curve_to(cr, 40, -104, 62, -60, 52, 0);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Ellipse(cr, 0, -104, 18, 6);
    Shaded(cr, kInk.Lighter(0.2), 2);
    if (p.detail) {
        // The dots zigzag: even ones sit at y -46, odd ones at -28.
        for (int i = 0; i < 5; ++i) Circle(cr, -30 + i * 15, -46 + (i % 2) * 18, 6);
        Flat(cr, kWhite, 0.9);
    }
}

void Cup(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 44);
    // cairo_arc draws a line from any current point to its start, so the path must be empty here.
    // The same arc is stroked twice, 10 wide in dark and then 5 wide in the main colour, which
    // leaves a 2.5 border on either side.
    cairo_arc(cr, 36, -40, 16, -M_PI / 2, M_PI / 2);
    Stroke(cr, p.main.Darker(0.4), 10);
    cairo_arc(cr, 36, -40, 16, -M_PI / 2, M_PI / 2);
    Stroke(cr, p.main, 5);
    cairo_move_to(cr, -36, -70);
    cairo_line_to(cr, 36, -70);
    cairo_line_to(cr, 30, -6);
    cairo_curve_to(cr, 28, 0, -28, 0, -30, -6);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Ellipse(cr, 0, -70, 36, 7);
    Shaded(cr, Rgb::Hex(0x6b3e22), 2);
    if (p.detail) {
        // Two mirrored curves make the heart: from the tip at (0, -22) up to the notch at (0, -44)
        // and back.
        cairo_move_to(cr, 0, -22);
        cairo_curve_to(cr, -24, -36, -14, -56, 0, -44);
        cairo_curve_to(cr, 14, -56, 24, -36, 0, -22);
        Shaded(cr, Rgb::Hex(0xe8322b), 1.6);
    }
}

void Apple(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 30);
    cairo_move_to(cr, 0, -52);
    // The left half repeats these curves in reverse with x negated, so change both sides together
    // to keep the apple even.
    cairo_curve_to(cr, 30, -66, 42, -30, 26, -8);
    cairo_curve_to(cr, 16, 4, 4, -2, 0, -4);
    cairo_curve_to(cr, -4, -2, -16, 4, -26, -8);
    cairo_curve_to(cr, -42, -30, -30, -66, 0, -52);
    cairo_close_path(cr);
    Rounded(cr, p.main);
    cairo_move_to(cr, 0, -52);
    cairo_line_to(cr, 4, -68);
    Stroke(cr, Rgb::Hex(0x5a3a20), 4);
    if (p.detail) {
        cairo_move_to(cr, 4, -64);
        cairo_curve_to(cr, 14, -80, 30, -78, 34, -70);
        cairo_curve_to(cr, 24, -60, 12, -60, 4, -64);
        Shaded(cr, Rgb::Hex(0x5cb83f), 1.6);
    }
}

void Jar(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 40);
    RoundRect(cr, -34, -96, 68, 96, 14);
    Shaded(cr, kGlass.Lighter(0.3), 2.4);
    // The filling stays 4 inside the glass and stops at y -70, leaving clear glass below the lid.
    RoundRect(cr, -30, -70, 60, 66, 10);
    Flat(cr, p.main, 0.9);
    RoundRect(cr, -30, -112, 60, 18, 4);
    Shaded(cr, p.accent);
    if (p.detail) {
        RoundRect(cr, -24, -56, 48, 30, 4);
        Shaded(cr, Rgb::Hex(0xfaf0d8), 2);
        cairo_move_to(cr, -14, -41);
        cairo_line_to(cr, 14, -41);
        Stroke(cr, p.main.Darker(0.3), 3);
    }
    // The glare comes last because it has to run over the label as well as the glass.
    cairo_rectangle(cr, -24, -88, 8, 60);
    Flat(cr, kWhite, 0.45);
}

void WallClock(cairo_t* cr, const Prop& p) {
    Circle(cr, 0, 0, 62);
    Shaded(cr, p.main);
    Circle(cr, 0, 0, 50);
    Rounded(cr, kWhite, 2);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, 42 * std::cos(a), 42 * std::sin(a));
        cairo_line_to(cr, 48 * std::cos(a), 48 * std::sin(a));
    }
    Stroke(cr, kInk, 3);
    // The detail is the time it shows: ten past two, or twenty to eight.
    double hour = p.detail ? (7.66 / 12) * 2 * M_PI : (2.16 / 12) * 2 * M_PI;
    // The hour above is a decimal that includes the minutes, 2.16 for 2:10 and 7.66 for 7:40, so
    // change both values together. Ten minutes is 60 degrees and forty is 240.
    double minute = p.detail ? (40.0 / 60) * 2 * M_PI : (10.0 / 60) * 2 * M_PI;
    cairo_move_to(cr, 0, 0);
    // Angles count clockwise from twelve, hence sine for x and minus cosine for y. The minute hand
    // at 60 degrees ends at (34.6, -20).
    cairo_line_to(cr, 26 * std::sin(hour), -26 * std::cos(hour));
    Stroke(cr, kInk, 7);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 40 * std::sin(minute), -40 * std::cos(minute));
    Stroke(cr, kInk, 4);
    Circle(cr, 0, 0, 5);
    Flat(cr, Rgb::Hex(0xe8322b));
}

void PlantPot(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 44);
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + (i - 2) * 0.45;
        cairo_save(cr);
        cairo_translate(cr, 0, -60);
        // Adding pi / 2 cancels the start of a, so the turn is (i - 2) * 0.45: from -0.9 to 0.9
        // radians, with the middle leaf upright.
        cairo_rotate(cr, a + M_PI / 2);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 20, -30, 14, -70, 0, -86);
        cairo_curve_to(cr, -14, -70, -20, -30, 0, 0);
        Shaded(cr, Rgb::Hex(0x4f9e3a), 2.2);
        cairo_restore(cr);
    }
    if (p.detail) {
        for (int k = 0; k < 6; ++k) {
            double a = k * M_PI / 3;
            Circle(cr, 10 * std::cos(a), -150 + 10 * std::sin(a), 9);
        }
        Shaded(cr, p.accent, 2);
        Circle(cr, 0, -150, 7);
        Flat(cr, Rgb::Hex(0xf7c531));
    }
    // The leaves grow from y -60, so painting the pot after them hides their roots.
    Polygon(cr, {-40, -64, 40, -64, 30, 0, -30, 0});
    Shaded(cr, p.main);
    cairo_rectangle(cr, -44, -72, 88, 14);
    Shaded(cr, p.main.Lighter(0.1));
}

void Bottle(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 30);
    cairo_move_to(cr, -10, -150);
    cairo_line_to(cr, 10, -150);
    cairo_line_to(cr, 10, -110);
    cairo_curve_to(cr, 26, -96, 26, -86, 26, -70);
    cairo_line_to(cr, 26, -4);
    cairo_curve_to(cr, 26, 0, -26, 0, -26, -4);
    cairo_line_to(cr, -26, -70);
    cairo_curve_to(cr, -26, -86, -26, -96, -10, -110);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    // The stopper ends at y -148, two units below the neck's top edge, so no gap appears.
    cairo_rectangle(cr, -12, -160, 24, 12);
    Shaded(cr, p.accent, 2);
    if (p.detail) {
        cairo_rectangle(cr, -26, -66, 52, 36);
        Shaded(cr, Rgb::Hex(0xfaf0d8), 2);
        Circle(cr, 0, -48, 9);
        Flat(cr, Rgb::Hex(0xe8322b));
    }
    cairo_rectangle(cr, -18, -90, 6, 80);
    Flat(cr, kWhite, 0.35);
}

void Bread(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 74);
    cairo_move_to(cr, -70, 0);
    cairo_curve_to(cr, -80, -40, -40, -66, 0, -66);
    cairo_curve_to(cr, 40, -66, 80, -40, 70, 0);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    if (p.detail) {
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * 30 - 12, -30);
            cairo_line_to(cr, i * 30 + 10, -54);
        }
        // The three slashes are collected in one path and stroked together after the loop.
        Stroke(cr, p.main.Lighter(0.45), 6);
    }
}

void Gift(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 50);
    cairo_rectangle(cr, -40, -70, 80, 70);
    Shaded(cr, p.main);
    cairo_rectangle(cr, -46, -84, 92, 18);
    Shaded(cr, p.main.Lighter(0.1));
    // The ribbon runs from the top of the lid to the ground and must follow both boxes to cross
    // them.
    cairo_rectangle(cr, -8, -84, 16, 84);
    Shaded(cr, p.accent, 2);
    if (p.detail) {
        // The loops overlap by 4 at the centre, and their lowest point, y -84, rests on the lid.
        Ellipse(cr, -16, -94, 18, 10);
        Ellipse(cr, 16, -94, 18, 10);
        Shaded(cr, p.accent, 2.4);
    }
}

// A lower cupboard's door, standing on the floor: a panel with a handle. The detail is a second,
// upper panel with a knob (a drawer above the door).
void Cupboard(cairo_t* cr, const Prop& p) {
    // The front ends at y -6, which leaves a gap of 6 above the floor.
    RoundRect(cr, -106, -276, 212, 270, 10);
    Shaded(cr, p.main, 3);
    RoundRect(cr, -84, -200, 168, 170, 8);
    Shaded(cr, p.main.Lighter(0.12), 2.4);
    RoundRect(cr, -16, -236, 32, 10, 5);
    Shaded(cr, p.accent, 2);
    if (p.detail) {
        RoundRect(cr, -84, -262, 168, 50, 6);
        Shaded(cr, p.main.Darker(0.12), 2.4);
        Circle(cr, 60, -110, 9);
        Shaded(cr, p.accent, 2);
    }
}

}  // namespace Tools::Levelgen::Painters
