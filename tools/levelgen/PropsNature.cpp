/*
 * Paints outdoor props by building cairo paths and handing them to the Paint helpers. Props that
 * stand on something have their foot at y 0 and grow into negative y, while the cloud and sun sit
 * around the origin. Later shapes cover earlier ones, so the order of calls is the depth order.
 * The code counts on a paint call leaving the path empty, because the next shape starts straight
 * after it. The main and accent colours come from the Prop, and its detail flag, where used, adds
 * extras such as fruit, snow or rays.
 */
#include <cmath>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen::Painters {
using namespace Paint;

void Tree(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 70);
    Polygon(cr, {-13, 0, -9, -80, 9, -80, 13, 0});
    Shaded(cr, p.accent);
    // The branch goes in before the crown, which hides its upper end at (22, -98).
    cairo_move_to(cr, 0, -70);
    cairo_line_to(cr, 22, -98);
    Stroke(cr, p.accent.Darker(0.3), 7);
    // Five overlapping circles form one path and get one Shaded call. The middle one reaches down
    // to y -76, past the trunk top at -80, so no gap shows.
    Circle(cr, 0, -128, 52);
    Circle(cr, -42, -100, 38);
    Circle(cr, 42, -100, 38);
    Circle(cr, -20, -160, 34);
    Circle(cr, 24, -158, 36);
    Shaded(cr, p.main);
    // Leafy highlights give the crown some volume.
    Circle(cr, -14, -150, 14);
    Circle(cr, 30, -140, 10);
    Circle(cr, -40, -110, 9);
    Flat(cr, p.main.Lighter(0.35), 0.6);
    if (p.detail) {
        const double fruit[][2] = {{-30, -120}, {8, -100},  {34, -120}, {-6, -145},
                                   {-46, -92},  {22, -160}, {44, -92}};
        for (auto& f : fruit) {
            Circle(cr, f[0], f[1], 8);
            Rounded(cr, Rgb::Hex(0xe8322b), 2);
        }
    }
}

void Pine(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 55);
    cairo_rectangle(cr, -9, -34, 18, 34);
    Shaded(cr, p.accent);
    // A row holds base y, half width and height. The first tier runs from y -34 up to -104, and
    // the next starts at -80, so it overlaps the tip below.
    const double tiers[][3] = {{-34, 62, 70}, {-80, 50, 62}, {-122, 36, 56}};
    for (auto& t : tiers) {
        Polygon(cr, {-t[1], t[0], t[1], t[0], 0, t[0] - t[2]});
        Shaded(cr, p.main);
    }
    if (p.detail) {
        for (auto& t : tiers) {
            double top = t[0] - t[2];
            // The outer corners sit 0.42 of the way down and 0.42 of the half width out, which is
            // exactly on the tier's sloping edge. For the first tier that is x ±26 at y -74.6. The
            // points at 0.52 and 0.54 make the ragged hem.
            Polygon(cr, {-t[1] * 0.42, top + t[2] * 0.42, -t[1] * 0.2, top + t[2] * 0.52, 0,
                         top + t[2] * 0.42, t[1] * 0.22, top + t[2] * 0.54, t[1] * 0.42,
                         top + t[2] * 0.42, 0, top});
            Shaded(cr, kWhite, 2);
        }
    }
}

void Palm(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 60);
    // A bent trunk of stacked segments.
    for (int i = 0; i < 9; ++i) {
        // Squaring t bends the trunk more towards the top. Segments are 24 high but start only
        // about 21 apart (190 / 9), so neighbours overlap instead of leaving gaps.
        double t = i / 9.0;
        double x = 28 * t * t;
        double y = -t * 190;
        Polygon(cr, {x - 13 + 3 * t, y, x + 13 - 3 * t, y, x + 14 - 4 * t, y - 24, x - 10 - 2 * t,
                     y - 24});
        Shaded(cr, p.accent, 2.4);
    }
    cairo_save(cr);
    cairo_translate(cr, 28, -200);
    for (int i = 0; i < 6; ++i) {
        // Leaves fan over the upper half from -180 to 0 degrees in steps of 36, and odd ones turn
        // 0.15 radians further to break the regularity. The save and restore around a leaf stop
        // the rotations adding up.
        double a = -M_PI + i * M_PI / 5 + (i % 2) * 0.15;
        cairo_save(cr);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 30, -24, 70, -22, 100, 12);
        cairo_curve_to(cr, 70, 0, 30, 4, 0, 0);
        Shaded(cr, p.main, 2.4);
        cairo_restore(cr);
    }
    // Still inside the translate, so these are measured from the crown: (-8, 8) lands at (20,
    // -192).
    if (p.detail) {
        Circle(cr, -8, 8, 10);
        Circle(cr, 10, 10, 10);
        Circle(cr, 1, 20, 10);
        Rounded(cr, Rgb::Hex(0x7a4a24), 2);
    }
    cairo_restore(cr);
}

void Bush(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 65);
    Circle(cr, -35, -28, 30);
    Circle(cr, 0, -44, 38);
    Circle(cr, 36, -28, 30);
    // The middle circle ends at y -6, so this rectangle fills the base down to the ground.
    cairo_rectangle(cr, -55, -30, 110, 30);
    Shaded(cr, p.main);
    if (p.detail) {
        const double spots[][2] = {{-40, -36}, {-12, -60}, {14, -40}, {38, -34},
                                   {-18, -22}, {10, -16},  {0, -64}};
        for (auto& s : spots) {
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                Circle(cr, s[0] + 5 * std::cos(a), s[1] + 5 * std::sin(a), 4);
            }
            Flat(cr, p.accent);
            Circle(cr, s[0], s[1], 2.5);
            Flat(cr, Rgb::Hex(0xffe25a));
        }
    }
}

void Flower(cairo_t* cr, const Prop& p) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -4, -20, 6, -40, 0, -62);
    Stroke(cr, Rgb::Hex(0x3f8a2e), 5);
    cairo_move_to(cr, 0, -22);
    cairo_curve_to(cr, 14, -34, 24, -28, 26, -22);
    cairo_curve_to(cr, 16, -18, 8, -20, 0, -22);
    Shaded(cr, Rgb::Hex(0x5cb83f), 1.6);
    // Petal centres 60 degrees apart on a radius of 13 are 13 from their neighbours, less than two
    // petal radii (20), so the ring closes without gaps.
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3;
        Circle(cr, 13 * std::cos(a), -66 + 13 * std::sin(a), 10);
    }
    Shaded(cr, p.main, 2);
    Circle(cr, 0, -66, 8);
    Rounded(cr, Rgb::Hex(0xf7c531), 1.6);
    if (p.detail) {
        cairo_move_to(cr, 0, -30);
        cairo_curve_to(cr, -14, -40, -22, -50, -26, -58);
        Stroke(cr, Rgb::Hex(0x3f8a2e), 4);
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            Circle(cr, -28 + 8 * std::cos(a), -62 + 8 * std::sin(a), 7);
        }
        Shaded(cr, p.accent, 1.8);
    }
}

void Rock(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 60);
    Polygon(cr, {-56, 0, -48, -30, -22, -52, 12, -56, 40, -38, 58, 0});
    Shaded(cr, p.main);
    Polygon(cr, {-30, -40, -14, -48, 8, -50, -4, -36});
    Flat(cr, p.main.Lighter(0.35), 0.8);
    if (p.detail) {
        // The cap starts at the outline corner (-48, -30) and passes through the one at (40, -38).
        // Move those corners in the rock polygon and these must follow.
        cairo_move_to(cr, -48, -30);
        cairo_curve_to(cr, -30, -64, 20, -66, 40, -38);
        cairo_curve_to(cr, 20, -44, 0, -34, -20, -38);
        cairo_curve_to(cr, -32, -30, -40, -26, -48, -30);
        // The cap is what lies on rocks there: grass, moss, sand, snow or moon dust.
        Shaded(cr, p.accent, 2);
    }
}

void Mushroom(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 30);
    Polygon(cr, {-11, 0, -8, -36, 8, -36, 11, 0});
    Shaded(cr, Rgb::Hex(0xf3e7cf));
    cairo_move_to(cr, -38, -32);
    // The control points at -80 lift the top only to y -68, a quarter of -32 plus three quarters
    // of -80. The cap's base at -32 overlaps the stem top at -36.
    cairo_curve_to(cr, -38, -80, 38, -80, 38, -32);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    if (p.detail) {
        Circle(cr, -18, -50, 6);
        Circle(cr, 4, -62, 7);
        Circle(cr, 20, -44, 5);
        Circle(cr, -2, -42, 4);
        Flat(cr, kWhite);
    }
}

void Cactus(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 40);
    RoundRect(cr, -18, -160, 36, 160, 18);
    // The arms sit at different heights, so a mirrored cactus looks different.
    cairo_move_to(cr, -18, -60);
    cairo_line_to(cr, -40, -60);
    cairo_arc(cr, -40, -74, 14, M_PI / 2, M_PI);
    cairo_line_to(cr, -54, -112);
    // The end angle is below the start, so cairo adds a full turn and sweeps from pi to 2 pi. With
    // y pointing down that goes over the top and rounds the arm's tip at y -124.
    cairo_arc(cr, -42, -112, 12, M_PI, 0);
    cairo_line_to(cr, -30, -76);
    cairo_line_to(cr, -18, -76);
    cairo_close_path(cr);
    cairo_move_to(cr, 18, -92);
    cairo_line_to(cr, 40, -92);
    // The right arm is traced the other way round, so its arcs need the negative variant;
    // cairo_arc would take the long way about.
    cairo_arc_negative(cr, 40, -106, 14, M_PI / 2, 0);
    cairo_line_to(cr, 54, -132);
    cairo_arc_negative(cr, 42, -132, 12, 0, M_PI);
    cairo_line_to(cr, 30, -108);
    cairo_line_to(cr, 18, -108);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    for (int x : {-8, 0, 8}) {
        cairo_move_to(cr, x, -150);
        cairo_line_to(cr, x, -6);
    }
    Stroke(cr, p.main.Darker(0.3), 1.6);
    if (p.detail) {
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5 - M_PI / 2;
            Circle(cr, 9 * std::cos(a), -166 + 9 * std::sin(a), 8);
        }
        Shaded(cr, Rgb::Hex(0xf25c9a), 1.6);
    }
}

void Cloud(cairo_t* cr, const Prop& p) {
    Circle(cr, -60, 8, 34);
    Circle(cr, -20, -14, 46);
    Circle(cr, 30, -20, 40);
    Circle(cr, 66, 6, 30);
    RoundRect(cr, -92, 0, 188, 40, 20);
    Shaded(cr, p.main, 2.4);
}

void Sun(cairo_t* cr, const Prop& p) {
    if (p.detail) {
        for (int k = 0; k < 12; ++k) {
            double a = k * M_PI / 6;
            double c = std::cos(a), s = std::sin(a);
            // A ray is a triangle whose base is 10 to either side of the point at radius 62, with
            // its tip at 96. For k = 0 that gives (62, 10), (96, 0) and (62, -10).
            Polygon(cr, {62 * c - 10 * s, 62 * s + 10 * c, 96 * c, 96 * s, 62 * c + 10 * s,
                         62 * s - 10 * c});
        }
        Shaded(cr, p.main.Mix({1, 0.6, 0.1}, 0.3), 2);
    }
    // The fade reaches zero alpha at radius 120, the same as the circle filled with it, so the
    // glow has no hard edge.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 40, 0, 0, 120);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, glow);
    Circle(cr, 0, 0, 120);
    cairo_fill(cr);
    // The context holds its own reference to its source, so ours can be dropped here.
    cairo_pattern_destroy(glow);
    Circle(cr, 0, 0, 54);
    Rounded(cr, p.main, 2.5);
}

void Haystack(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 60);
    cairo_move_to(cr, -60, 0);
    cairo_curve_to(cr, -60, -110, 60, -110, 60, 0);
    cairo_close_path(cr);
    Shaded(cr, p.main);
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, i * 14, -6);
        cairo_curve_to(cr, i * 12, -40, i * 8, -60, i * 4, -76);
    }
    Stroke(cr, p.main.Darker(0.3), 2);
}

void Coral(cairo_t* cr, const Prop& p) {
    // The whole coral is stroked three times, wide and dark to narrow and light. Width 15 over 22
    // leaves a 3.5 rim on both sides, and finishing one pass before the next keeps rims from
    // cutting across joined branches.
    auto branches = [&](double width, const Rgb& c) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -4, -40, -30, -60, -36, -110);
        cairo_move_to(cr, -2, -40);
        cairo_curve_to(cr, 10, -60, 30, -70, 34, -120);
        cairo_move_to(cr, -20, -70);
        cairo_line_to(cr, -52, -86);
        cairo_move_to(cr, 20, -74);
        cairo_line_to(cr, 52, -84);
        if (p.detail) {
            cairo_move_to(cr, 0, -30);
            cairo_curve_to(cr, 4, -70, -4, -110, 4, -140);
            cairo_move_to(cr, -30, -96);
            cairo_line_to(cr, -16, -130);
        }
        Stroke(cr, c, width);
    };
    branches(22, p.main.Darker(0.55));
    branches(15, p.main);
    branches(5, p.main.Lighter(0.35));
}

void Seaweed(cairo_t* cr, const Prop& p) {
    int strands = p.detail ? 4 : 3;
    for (int i = 0; i < strands; ++i) {
        double x = (i - 1) * 18.0;
        // Heights are 150, 134 and 118; the extra strand gets 150 - 48 + 50 = 152 and is the
        // tallest.
        double h = 150 - i * 16 + (i == 3 ? 50 : 0);
        double sway = (i % 2 ? -1 : 1) * 16;
        // A ribbon that waves: out along one edge, back along the other.
        cairo_move_to(cr, x - 8, 0);
        // Both edges take the same sway at the same height, so the ribbon bends as a whole and
        // narrows only towards its tip.
        cairo_curve_to(cr, x - 8 + sway, -h * 0.33, x - 8 - sway, -h * 0.66, x + sway * 0.5, -h);
        cairo_curve_to(cr, x + 8 - sway, -h * 0.66, x + 8 + sway, -h * 0.33, x + 8, 0);
        cairo_close_path(cr);
        Shaded(cr, p.main.Mix(p.accent, i * 0.15), 2.4);
    }
}

}  // namespace Tools::Levelgen::Painters
