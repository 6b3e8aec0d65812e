/*
 * Paints the people, animals and other creatures of a scene with cairo, one function per kind.
 * Each painter works in local coordinates, with y growing downwards, and reads only the prop's
 * colours, variant and detail; place, size, facing and visibility are not applied here. Kinds that
 * call GroundShadow stand with their feet on y = 0, while the others reach both above and below
 * it. Shapes gather in the current path until Flat, Shaded or Stroke paints them, and later parts
 * cover earlier ones, so the order of calls is the depth order.
 */
#include <cmath>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen::Painters {
using namespace Paint;

namespace {

// Person picks from this table and from kHair with a remainder of 4, so a fifth colour in either
// would not be reached until the divisors there change too.
const Rgb kSkins[] = {Rgb::Hex(0xf2c7a0), Rgb::Hex(0xd89c6e), Rgb::Hex(0xa4694a),
                      Rgb::Hex(0x6e4630)};
const Rgb kHair[] = {Rgb::Hex(0x3b2a20), Rgb::Hex(0xc8782c), Rgb::Hex(0xe8c860),
                     Rgb::Hex(0x1d1d24)};

// Paints a white disc, then a pupil shifted towards +x. With r = 8 the pupil sits 2 to the right
// with radius 4.4, so it ends at 6.4 and stays inside the white. The shift gives even an evenly
// built creature a facing.
void Eye(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    Flat(cr, kWhite);
    Circle(cr, x + r * 0.25, y, r * 0.55);
    Flat(cr, kInk);
}

}  // namespace

// Splits one variant number into independent looks: skin from the remainder of 4, hair from the
// next factor of 4, pose from the one after. Variant 37 gives skin 1, hair 9 % 4 = 1 and pose 2,
// and the looks repeat after 64 variants. The sleeves, torso, bag and hat all derive from p.main,
// so recolouring the prop changes them together, while the legs keep p.accent.
void Person(cairo_t* cr, const Prop& p) {
    Rgb skin = kSkins[p.variant % 4];
    Rgb hair = kHair[(p.variant / 4) % 4];
    GroundShadow(cr, 34);
    RoundRect(cr, -18, -70, 15, 70, 6);
    RoundRect(cr, 3, -70, 15, 70, 6);
    Shaded(cr, p.accent, 2.4);
    // People stand in a few poses, none of them symmetric, so a mirrored person is easy to tell
    // apart: waving, carrying a bag, pointing, or with a basket on the arm.
    const int pose = (p.variant / 16) % 4;
    // Strokes the same line twice, dark at width 13 and then in the main colour at width 8, which
    // leaves a rim of 2.5 on each side. The path is built again for the second stroke because
    // painting uses it up.
    auto arm = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        Stroke(cr, p.main.Darker(0.45), 13);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        Stroke(cr, p.main, 8);
    };
    // These starting values belong to pose 0, the one case that does not set them; the other poses
    // must set both before the hands are drawn.
    double hx = 41, hy = -154;  // where the second hand is
    arm(-20, -118, -30, -74);
    switch (pose) {
        case 0:
            arm(20, -118, 40, -150);
            break;
        case 1:
            hx = 32, hy = -72;
            arm(20, -118, hx, hy);
            break;
        case 2:
            hx = 62, hy = -112;
            arm(20, -118, hx, hy);
            break;
        default:
            hx = 34, hy = -90;
            arm(20, -118, 40, -100);
            break;
    }
    Circle(cr, hx, hy, 7);
    Circle(cr, -30, -70, 7);
    Shaded(cr, skin, 1.6);
    if (pose == 1) {
        // A shopping bag in the hand.
        RoundRect(cr, hx - 16, hy + 4, 32, 34, 4);
        Shaded(cr, p.main.HueShifted(120), 2);
        cairo_move_to(cr, hx - 8, hy + 6);
        cairo_curve_to(cr, hx - 8, hy - 6, hx + 8, hy - 6, hx + 8, hy + 6);
        Stroke(cr, kInk, 2);
    } else if (pose == 3) {
        // A basket on the arm.
        Polygon(cr, {28, -96, 66, -96, 60, -70, 34, -70});
        Shaded(cr, Rgb::Hex(0xc8964a), 2);
        cairo_move_to(cr, 32, -96);
        cairo_curve_to(cr, 34, -120, 60, -120, 62, -96);
        Stroke(cr, Rgb::Hex(0x8a5a2a), 3);
    }
    // The torso comes after the limbs so that it hides the shoulder ends at x = -20 and 20 and the
    // top 6 units of the legs.
    RoundRect(cr, -24, -128, 48, 64, 12);
    Shaded(cr, p.main);
    Circle(cr, 0, -148, 22);
    Shaded(cr, skin, 2.4);
    cairo_move_to(cr, -22, -150);
    cairo_curve_to(cr, -22, -176, 22, -176, 22, -150);
    cairo_curve_to(cr, 10, -160, -10, -160, -22, -150);
    Shaded(cr, hair, 2);
    Circle(cr, 8, -148, 2.5);
    Flat(cr, kInk);
    if (p.detail) {
        // The hat reaches up to y = -192 while the bare head ends at -170, so toggling the detail
        // also changes the prop's ink bounds.
        Ellipse(cr, 0, -166, 34, 7);
        RoundRect(cr, -18, -192, 36, 28, 5);
        Shaded(cr, p.main.HueShifted(150), 2.2);
    }
}

// Only the three patches take p.main; the coat stays white, so a recoloured cow differs in its
// patches alone. The body overlaps the legs by 10 units to hide their tops.
void Cow(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 95);
    for (double x : {-62.0, -40.0, 40.0, 60.0}) {
        cairo_rectangle(cr, x - 7, -50, 14, 50);
    }
    Shaded(cr, kWhite.Darker(0.1), 2.4);
    RoundRect(cr, -84, -112, 160, 72, 30);
    Shaded(cr, kWhite);
    Ellipse(cr, -40, -92, 22, 16);
    Ellipse(cr, 22, -76, 26, 18);
    Ellipse(cr, 54, -102, 14, 10);
    Flat(cr, p.main);
    Ellipse(cr, 20, -44, 16, 9);
    Flat(cr, Rgb::Hex(0xf4a9b8));
    cairo_move_to(cr, -84, -100);
    cairo_curve_to(cr, -100, -90, -100, -70, -96, -54);
    Stroke(cr, kInk, 3);
    RoundRect(cr, 70, -136, 44, 50, 18);
    Shaded(cr, kWhite);
    Ellipse(cr, 98, -92, 18, 12);
    Shaded(cr, Rgb::Hex(0xf4a9b8), 2);
    Polygon(cr, {74, -132, 66, -150, 82, -136});
    Polygon(cr, {108, -134, 118, -150, 112, -130});
    Shaded(cr, Rgb::Hex(0xe6d6b0), 2);
    Eye(cr, 96, -118, 5);
    if (p.detail) {
        cairo_move_to(cr, 72, -96);
        cairo_line_to(cr, 84, -80);
        Stroke(cr, Rgb::Hex(0xc0392b), 5);
        cairo_move_to(cr, 76, -80);
        cairo_line_to(cr, 92, -80);
        cairo_line_to(cr, 96, -60);
        cairo_line_to(cr, 72, -60);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xf2c531), 2);
    }
}

void Sheep(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    for (double x : {-40.0, -20.0, 24.0, 42.0}) {
        cairo_rectangle(cr, x - 5, -40, 10, 40);
    }
    Shaded(cr, kInk.Lighter(0.15), 2);
    // Nine wool puffs stand 40 degrees apart on an ellipse with half-axes 49.2 and 28. The ring
    // leaves a gap in the middle, which the ellipse after the loop fills before everything is
    // shaded as one path.
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * M_PI / 9;
        Circle(cr, 60 * 0.82 * std::cos(a), -72 + 28 * std::sin(a), 22);
    }
    Ellipse(cr, 0, -72, 50, 30);
    Shaded(cr, p.main, 2.6);
    Ellipse(cr, 60, -82, 18, 24);
    Shaded(cr, kInk.Lighter(0.2), 2);
    Eye(cr, 66, -88, 4.5);
    if (p.detail) {
        Circle(cr, 42, -52, 10);
        Shaded(cr, Rgb::Hex(0xf2c531), 2);
    }
}

void Chicken(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 30);
    cairo_move_to(cr, -6, -14);
    cairo_line_to(cr, -8, 0);
    cairo_move_to(cr, 8, -14);
    cairo_line_to(cr, 10, 0);
    Stroke(cr, Rgb::Hex(0xf0a030), 4);
    cairo_move_to(cr, -36, -50);
    cairo_curve_to(cr, -40, -10, 30, -4, 30, -40);
    cairo_line_to(cr, 28, -64);
    cairo_curve_to(cr, 28, -84, 6, -84, 8, -60);
    cairo_curve_to(cr, -10, -54, -24, -60, -44, -72);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Polygon(cr, {30, -68, 44, -64, 30, -60});
    Shaded(cr, Rgb::Hex(0xf0a030), 1.6);
    Circle(cr, 14, -82, 6);
    Circle(cr, 22, -84, 6);
    Shaded(cr, Rgb::Hex(0xe8322b), 1.6);
    Circle(cr, 21, -68, 3);
    Flat(cr, kInk);
    if (p.detail) {
        Ellipse(cr, -4, -40, 18, 10);
        Shaded(cr, p.main.Darker(0.2), 2);
    }
}

// Ignores p.detail, so flipping it leaves the picture unchanged.
void Bird(cairo_t* cr, const Prop& p) {
    Ellipse(cr, 0, 0, 26, 15);
    Shaded(cr, p.main, 2.4);
    cairo_move_to(cr, -6, -4);
    cairo_curve_to(cr, -20, -34, -36, -30, -44, -20);
    cairo_curve_to(cr, -30, -16, -20, -6, -6, 4);
    Shaded(cr, p.main.Darker(0.15), 2.4);
    Polygon(cr, {24, -4, 38, 0, 24, 4});
    Shaded(cr, Rgb::Hex(0xf0a030), 1.4);
    Circle(cr, 14, -4, 2.5);
    Flat(cr, kInk);
}

// The tail and fin come first so that the body covers their roots; the tail's point at x = -44
// lies inside the body, which reaches -56.
void Fish(cairo_t* cr, const Prop& p) {
    Polygon(cr, {-44, 0, -78, -30, -70, 0, -78, 30});
    Shaded(cr, p.accent);
    cairo_move_to(cr, -10, -28);
    cairo_curve_to(cr, 0, -54, 24, -50, 26, -30);
    cairo_close_path(cr);
    Shaded(cr, p.accent);
    Ellipse(cr, 0, 0, 56, 32);
    Shaded(cr, p.main);
    if (p.detail) {
        // The stripes are taller than the body and are cut to its outline by the clip, for which
        // the ellipse has to be traced again. Save and restore must stay paired, or the clip would
        // go on limiting whatever is drawn afterwards.
        cairo_save(cr);
        Ellipse(cr, 0, 0, 56, 32);
        cairo_clip(cr);
        for (double x : {-26.0, 2.0}) cairo_rectangle(cr, x, -40, 12, 80);
        Flat(cr, kWhite, 0.9);
        cairo_restore(cr);
    }
    Eye(cr, 32, -8, 8);
    cairo_move_to(cr, 50, 8);
    cairo_curve_to(cr, 44, 12, 40, 12, 36, 10);
    Stroke(cr, kInk, 2);
}

void Crab(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 60);
    // Runs twice, with side = -1 and then 1, and multiplies each x by it, so one set of numbers
    // serves both halves. The pupils are the exception: Eye shifts them to the right on both
    // sides.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, side * 30, -20 + k * 6);
            cairo_line_to(cr, side * (54 + k * 6), -4 + k * 2);
        }
        Stroke(cr, p.main.Darker(0.3), 5);
        cairo_move_to(cr, side * 36, -34);
        cairo_line_to(cr, side * 56, -62);
        Stroke(cr, p.main.Darker(0.3), 6);
        Circle(cr, side * 56, -74, 15);
        Shaded(cr, p.main, 2.4);
        Polygon(cr, {side * 56.0, -74, side * 50.0, -92, side * 64.0, -90});
        Flat(cr, p.main.Darker(0.5));
        cairo_move_to(cr, side * 10, -40);
        cairo_line_to(cr, side * 14, -56);
        Stroke(cr, p.main.Darker(0.3), 4);
        Eye(cr, side * 14, -60, 6);
    }
    // Painted last to hide the inner ends of the claw arms and eye stalks.
    Ellipse(cr, 0, -26, 42, 22);
    Shaded(cr, p.main);
}

void Starfish(cairo_t* cr, const Prop& p) {
    StarPath(cr, 0, 0, 52, 22, 5);
    Shaded(cr, p.main);
    if (p.detail) {
        // Places two dots on each of five rays 72 degrees apart. Starting at -90 degrees points
        // the first ray straight up, with dots at (0, -16) and (0, -30).
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + k * 2 * M_PI / 5;
            for (double r : {16.0, 30.0}) Circle(cr, r * std::cos(a), r * std::sin(a), 4);
        }
        Flat(cr, kWhite, 0.9);
    }
}

void Jellyfish(cairo_t* cr, const Prop& p) {
    // Spreads the tentacles evenly from x = -30 to 30: four stand at -30, -10, 10 and 30, six
    // stand 12 apart. Toggling the detail therefore shifts the inner ones as well as adding two.
    // The count must stay above 1, as the spacing divides by one less.
    int tentacles = p.detail ? 6 : 4;
    for (int i = 0; i < tentacles; ++i) {
        double x = -30 + i * 60.0 / (tentacles - 1);
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + 12, 30, x - 12, 60, x + 4, 96);
    }
    Stroke(cr, p.main.Darker(0.2), 4);
    cairo_move_to(cr, -44, 4);
    cairo_curve_to(cr, -48, -70, 48, -70, 44, 4);
    cairo_curve_to(cr, 30, -6, 16, 10, 0, 0);
    cairo_curve_to(cr, -16, 10, -30, -6, -44, 4);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    Eye(cr, -12, -22, 5);
    Eye(cr, 12, -22, 5);
}

// Flippers and head share one path and a fixed green; the shell and its plates follow p.main.
void Turtle(cairo_t* cr, const Prop& p) {
    for (double x : {-40.0, 30.0}) {
        Ellipse(cr, x, 24, 22, 10);
    }
    Ellipse(cr, 70, -2, 22, 16);
    Shaded(cr, Rgb::Hex(0x9ccf6a));
    Eye(cr, 80, -6, 4);
    cairo_move_to(cr, -70, 10);
    cairo_curve_to(cr, -70, -70, 60, -70, 60, 10);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    if (p.detail) {
        Polygon(cr, {-16, -32, 14, -32, 24, -12, 14, 6, -16, 6, -26, -12});
        Polygon(cr, {-58, 2, -38, -30, -30, -12, -40, 6});
        Polygon(cr, {50, 2, 30, -30, 22, -12, 32, 6});
        Shaded(cr, p.main.Lighter(0.3), 2);
    }
}

// The coat uses p.accent and only the saddle cloth uses p.main, so recolouring the main colour
// leaves the animal itself as it was.
void Camel(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 110);
    for (double x : {-56.0, -36.0, 36.0, 56.0}) cairo_rectangle(cr, x - 6, -90, 12, 90);
    Shaded(cr, p.accent.Darker(0.1), 2.4);
    cairo_move_to(cr, -80, -90);
    cairo_curve_to(cr, -84, -140, -50, -170, -30, -130);
    cairo_curve_to(cr, -10, -176, 30, -176, 44, -130);
    cairo_curve_to(cr, 60, -120, 70, -110, 80, -96);
    cairo_line_to(cr, 96, -166);
    cairo_curve_to(cr, 104, -190, 140, -190, 144, -170);
    cairo_line_to(cr, 140, -156);
    cairo_line_to(cr, 112, -158);
    cairo_line_to(cr, 96, -90);
    cairo_curve_to(cr, 80, -76, -60, -70, -80, -90);
    cairo_close_path(cr);
    Shaded(cr, p.accent);
    Circle(cr, 124, -174, 3.5);
    Flat(cr, kInk);
    Polygon(cr, {-40, -128, 30, -128, 40, -96, -50, -96});
    Shaded(cr, p.main, 2.4);
    // Beads at x = -36 to 36 in steps of 18 follow the cloth's lower edge at y = -96; moving that
    // edge means moving them too.
    for (int i = 0; i < 5; ++i) Circle(cr, -36 + i * 18, -96, 4);
    Flat(cr, Rgb::Hex(0xf6d25a));
    if (p.detail) {
        RoundRect(cr, -64, -118, 26, 40, 6);
        RoundRect(cr, 38, -118, 26, 40, 6);
        Shaded(cr, Rgb::Hex(0x8a5a34), 2.4);
    }
}

void Fox(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    for (double x : {-36.0, -22.0, 26.0, 40.0}) cairo_rectangle(cr, x - 5, -34, 10, 34);
    Shaded(cr, kInk.Lighter(0.2), 2);
    cairo_move_to(cr, -50, -50);
    cairo_curve_to(cr, -90, -40, -116, -70, -104, -96);
    cairo_curve_to(cr, -90, -80, -70, -70, -46, -70);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    if (p.detail) {
        cairo_move_to(cr, -98, -58);
        cairo_curve_to(cr, -110, -70, -110, -86, -104, -96);
        cairo_curve_to(cr, -96, -86, -92, -74, -86, -64);
        cairo_close_path(cr);
        Flat(cr, kWhite);
    }
    Ellipse(cr, 0, -56, 52, 24);
    Shaded(cr, p.main);
    Polygon(cr, {40, -72, 50, -104, 62, -80, 76, -102, 82, -70, 104, -58, 84, -48, 50, -48});
    Shaded(cr, p.main);
    // The white muzzle shares the corners (104, -58) and (84, -48) with the head polygon, so the
    // two must be changed together.
    Polygon(cr, {80, -56, 104, -58, 84, -48});
    Flat(cr, kWhite);
    Circle(cr, 103, -58, 3.5);
    Circle(cr, 70, -70, 3.5);
    Flat(cr, kInk);
}

// The main colour shows only in the visor, and the flag takes p.accent. The backpack is painted
// first so that the suit overlaps it.
void Astronaut(cairo_t* cr, const Prop& p) {
    RoundRect(cr, -42, -66, 20, 60, 6);
    Shaded(cr, Rgb::Hex(0xb7bcc8));
    RoundRect(cr, -30, -70, 60, 70, 18);
    RoundRect(cr, -28, -4, 24, 50, 10);
    RoundRect(cr, 4, -4, 24, 50, 10);
    Shaded(cr, kWhite);
    cairo_move_to(cr, 28, -50);
    cairo_line_to(cr, 52, -80);
    Stroke(cr, kWhite.Darker(0.4), 16);
    cairo_move_to(cr, 28, -50);
    cairo_line_to(cr, 52, -80);
    Stroke(cr, kWhite, 11);
    Circle(cr, 0, -98, 34);
    Shaded(cr, kWhite);
    Ellipse(cr, 6, -98, 22, 17);
    Shaded(cr, p.main, 2.4);
    Ellipse(cr, -2, -104, 7, 4);
    Flat(cr, kWhite, 0.7);
    cairo_rectangle(cr, -14, -50, 28, 14);
    Flat(cr, Rgb::Hex(0xe8322b));
    // The flag extends the figure from the helmet's top at -132 up to -160, and right to x = 106.
    // Its pole stands beside the end of the raised arm at (52, -80), so the two belong together.
    if (p.detail) {
        cairo_move_to(cr, 54, -70);
        cairo_line_to(cr, 54, -160);
        Stroke(cr, kInk, 3);
        cairo_rectangle(cr, 56, -160, 50, 32);
        Shaded(cr, p.accent, 2);
    }
}

}  // namespace Tools::Levelgen::Painters
