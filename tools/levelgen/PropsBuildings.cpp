/*
 * Paints the buildings, along with the snowman and the sandcastle. Each function builds a path and
 * hands it to Shaded, Flat or Stroke; later shapes cover earlier ones, so the order of the steps
 * decides what is in front. Nothing here clears the path, so the painters count on those helpers
 * to use it up. Heights are negative because y grows downwards from the anchor at 0. The detail
 * flag adds a feature to each prop, while variant matters only to House and Tower.
 */
#include <cmath>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen::Painters {
using namespace Paint;

namespace {

void Window(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    cairo_rectangle(cr, x, y, w, h);
    Shaded(cr, lit ? kLitWindow : kGlass, 2.4);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    Stroke(cr, kWhite.Darker(0.1), 2.4);
}

// A cheap stable hash so that the lit windows of a tower do not depend on draw order.
bool Lit(int variant, int i) {
    // The arithmetic is unsigned, so large products wrap around instead of overflowing. For
    // variant 0, window 0 gives 0 and is lit, while window 1 gives 40503 >> 7 = 316, which leaves
    // remainder 1 and stays dark.
    return ((variant * 2654435761u + i * 40503u) >> 7) % 3 == 0;
}

}  // namespace

void House(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 100);
    // The chimney comes first so that the roof, drawn later, covers its foot: the roof edge passes
    // x = 34 at about y = -168, while the chimney reaches down to -150.
    if (p.detail) {
        cairo_rectangle(cr, 34, -200, 22, 50);
        Shaded(cr, Rgb::Hex(0xa4553a));
        Circle(cr, 52, -214, 11);
        Circle(cr, 64, -232, 14);
        Circle(cr, 82, -252, 17);
        Shaded(cr, Rgb::Hex(0xe4e4ea), 1.8);
    }
    cairo_rectangle(cr, -80, -120, 160, 120);
    Shaded(cr, p.main);
    Polygon(cr, {-96, -116, 0, -196, 96, -116});
    Shaded(cr, p.accent);
    RoundRect(cr, -54, -70, 34, 70, 6);
    Shaded(cr, p.accent.Darker(0.25));
    Circle(cr, -26, -34, 3);
    Flat(cr, Rgb::Hex(0xf2d36b));
    Window(cr, 4, -90, 48, 40, p.variant % 2 == 1);
    Circle(cr, 0, -148, 14);
    Shaded(cr, p.variant % 2 == 1 ? kLitWindow : kGlass, 2.4);
}

void Barn(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 120);
    Polygon(cr, {-100, 0, -100, -120, -70, -170, 0, -196, 70, -170, 100, -120, 100, 0});
    Shaded(cr, p.main);
    // One closed ring makes the roof band: the first five points run along its outer edge from
    // left to right, the other five come back along the inner edge.
    Polygon(cr, {-108, -116, -74, -176, 0, -204, 74,  -176, 108,  -116,
                 100,  -112, 70,  -162, 0, -188, -70, -162, -100, -112});
    Shaded(cr, Rgb::Hex(0x5a4a48));
    cairo_rectangle(cr, -40, -90, 80, 90);
    Shaded(cr, p.main.Darker(0.15));
    cairo_move_to(cr, -40, -90);
    cairo_line_to(cr, 40, 0);
    cairo_move_to(cr, 40, -90);
    cairo_line_to(cr, -40, 0);
    // The door outline is added again so that frame and cross are stroked together, on top of the
    // filled door.
    cairo_rectangle(cr, -40, -90, 80, 90);
    Stroke(cr, kWhite, 6);
    if (p.detail) {
        Circle(cr, 0, -140, 20);
        Shaded(cr, Rgb::Hex(0xf0c870), 3);
        cairo_move_to(cr, -20, -140);
        cairo_line_to(cr, 20, -140);
        cairo_move_to(cr, 0, -160);
        cairo_line_to(cr, 0, -120);
        Stroke(cr, kWhite, 4);
    }
}

void Tower(cairo_t* cr, const Prop& p) {
    // Variants 0 to 3 give heights of 240, 290, 340 and 390, and then the heights repeat.
    double h = 240 + (p.variant % 4) * 50;
    double w = 150;
    if (p.detail) {
        cairo_move_to(cr, 30, -h - 4);
        cairo_line_to(cr, 30, -h - 70);
        Stroke(cr, kInk, 4);
        Circle(cr, 30, -h - 72, 6);
        Flat(cr, Rgb::Hex(0xff4040));
        cairo_rectangle(cr, -50, -h - 40, 44, 38);
        Shaded(cr, Rgb::Hex(0x9a7b5a));
    }
    cairo_rectangle(cr, -w / 2, -h, w, h);
    Shaded(cr, p.main);
    cairo_rectangle(cr, -w / 2 - 6, -h - 10, w + 12, 14);
    Shaded(cr, p.main.Darker(0.3));
    int i = 0;
    // Three columns start at x = -59, -15 and 29. At height 240 the rows start at -216, -172, -128
    // and -84, so 12 windows; the lowest ends at -54, just above the door top at -52. The other
    // three heights keep clear of the door as well.
    for (double y = -h + 24; y < -60; y += 44) {
        for (double x = -w / 2 + 16; x < w / 2 - 20; x += 44) {
            cairo_rectangle(cr, x, y, 26, 30);
            Shaded(cr, Lit(p.variant, i++) ? kLitWindow : kGlass.Darker(0.15), 2);
        }
    }
    RoundRect(cr, -22, -52, 44, 52, 4);
    Shaded(cr, p.accent);
}

void Shop(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 110);
    // The walls take the accent here and the awning takes the main colour, so a recolouring
    // changes the stripes and not the walls.
    cairo_rectangle(cr, -100, -170, 200, 170);
    Shaded(cr, p.accent);
    cairo_rectangle(cr, -80, -100, 100, 76);
    Shaded(cr, kGlass);
    RoundRect(cr, 34, -100, 44, 100, 4);
    Shaded(cr, p.accent.Darker(0.35));
    // A striped awning over the window and door.
    for (int i = 0; i < 6; ++i) {
        double x = -100 + i * 200.0 / 6;
        cairo_move_to(cr, x, -150);
        cairo_line_to(cr, x + 200.0 / 6, -150);
        cairo_line_to(cr, x + 200.0 / 6, -118);
        // Angles 0 to pi run through the lower side, as y points down. The arc starts at the
        // stripe's right edge, where the last line ended, and finishes at its left edge, making a
        // rounded hem.
        cairo_arc(cr, x + 100.0 / 6, -118, 100.0 / 6, 0, M_PI);
        cairo_close_path(cr);
        Shaded(cr, i % 2 ? kWhite : p.main, 2);
    }
    if (p.detail) {
        cairo_move_to(cr, 100, -120);
        cairo_line_to(cr, 130, -120);
        Stroke(cr, kInk, 4);
        Circle(cr, 130, -96, 20);
        Shaded(cr, Rgb::Hex(0xf6d25a));
    }
}

void Lighthouse(cairo_t* cr, const Prop& p) {
    // It stands on a rocky islet, never in open water.
    Polygon(cr, {-104, 14, -92, -8, -64, -20, -30, -14, 0, -24, 40, -16, 74, -22, 98, -4, 110, 14});
    Shaded(cr, Rgb::Hex(0x8a857e));
    Polygon(cr, {-70, -12, -40, -16, -20, -8, -52, -4});
    Flat(cr, Rgb::Hex(0xb8b2aa), 0.8);
    Polygon(cr, {-46, 0, -30, -240, 30, -240, 46, 0});
    Shaded(cr, kWhite);
    for (int i = 0; i < 3; ++i) {
        double y0 = -40 - i * 70.0, y1 = y0 - 36;
        // The half width of the wall shrinks from 46 at the base to 30 at height 240, and the
        // stripes follow it. The lowest stripe goes from about 43.3 at y = -40 to 40.9 at y = -76.
        double w0 = 46 - (-y0) / 240 * 16, w1 = 46 - (-y1) / 240 * 16;
        Polygon(cr, {-w0, y0, -w1, y1, w1, y1, w0, y0});
        Shaded(cr, p.main, 2.4);
    }
    cairo_rectangle(cr, -40, -252, 80, 14);
    Shaded(cr, kInk.Lighter(0.2));
    cairo_rectangle(cr, -22, -290, 44, 38);
    Shaded(cr, kLitWindow);
    Polygon(cr, {-30, -290, 0, -318, 30, -290});
    Shaded(cr, p.main.Darker(0.2));
    // The beams reach x = 170 on both sides, well past the rocks, so they widen the prop's ink
    // bounds.
    if (p.detail) {
        Polygon(cr, {20, -280, 170, -320, 170, -236});
        Polygon(cr, {-20, -280, -170, -320, -170, -236});
        Flat(cr, Rgb::Hex(0xfff2a0), 0.6);
    }
}

void Tent(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 90);
    Polygon(cr, {-90, 0, 0, -120, 90, 0});
    Shaded(cr, p.main);
    Polygon(cr, {-26, 0, 0, -80, 26, 0});
    Shaded(cr, p.main.Darker(0.55));
    // The accent colour appears only on this flag, so changing it has no effect on a tent without
    // the detail.
    if (p.detail) {
        cairo_move_to(cr, 0, -118);
        cairo_line_to(cr, 0, -170);
        Stroke(cr, kInk, 4);
        Polygon(cr, {2, -170, 46, -158, 2, -146});
        Shaded(cr, p.accent, 2);
    }
}

void Snowman(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 60);
    // The balls go from bottom to top so that each one overlaps the ball below it; the scarf then
    // covers the neck.
    Circle(cr, 0, -44, 46);
    Shaded(cr, kWhite, 2.6);
    Circle(cr, 0, -116, 34);
    Shaded(cr, kWhite, 2.6);
    Circle(cr, 0, -170, 26);
    Shaded(cr, kWhite, 2.6);
    cairo_move_to(cr, 28, -120);
    cairo_line_to(cr, 76, -150);
    cairo_move_to(cr, 64, -143);
    cairo_line_to(cr, 70, -162);
    Stroke(cr, Rgb::Hex(0x6b4423), 4);
    RoundRect(cr, -30, -150, 60, 14, 6);
    RoundRect(cr, 8, -146, 14, 40, 6);
    Shaded(cr, p.main, 2);
    Polygon(cr, {4, -172, 34, -166, 4, -162});
    Shaded(cr, Rgb::Hex(0xf08a24), 1.6);
    Circle(cr, -9, -178, 3.5);
    Circle(cr, 10, -180, 3.5);
    Circle(cr, 0, -120, 3.5);
    Circle(cr, 0, -100, 3.5);
    Flat(cr, kInk);
    if (p.detail) {
        cairo_rectangle(cr, -30, -196, 60, 8);
        cairo_rectangle(cr, -20, -236, 40, 42);
        Shaded(cr, kInk.Lighter(0.1));
        cairo_rectangle(cr, -20, -206, 40, 8);
        Flat(cr, p.main);
    }
}

void Sandcastle(cairo_t* cr, const Prop& p) {
    GroundShadow(cr, 80);
    cairo_rectangle(cr, -60, -60, 120, 60);
    cairo_rectangle(cr, -76, -96, 36, 96);
    cairo_rectangle(cr, 40, -96, 36, 96);
    cairo_rectangle(cr, -22, -110, 44, 50);
    Shaded(cr, p.main);
    for (double x : {-76.0, 40.0}) {
        // Three teeth of 10 with gaps of 3 take up exactly the 36 units of a tower's width.
        for (int k = 0; k < 3; ++k) cairo_rectangle(cr, x + k * 13, -106, 10, 10);
    }
    Shaded(cr, p.main);
    cairo_move_to(cr, -14, 0);
    // Going from pi to 0, cairo adds a full turn to the end angle, so the arc passes over the top
    // and forms an arch.
    cairo_arc(cr, 0, -22, 14, M_PI, 0);
    cairo_line_to(cr, 14, 0);
    cairo_close_path(cr);
    Flat(cr, p.main.Darker(0.45));
    if (p.detail) {
        cairo_move_to(cr, 0, -110);
        cairo_line_to(cr, 0, -160);
        Stroke(cr, kInk, 3);
        Polygon(cr, {2, -160, 40, -150, 2, -140});
        Shaded(cr, p.accent, 2);
    }
}

void Pyramid(cairo_t* cr, const Prop& p) {
    Polygon(cr, {-210, 0, 0, -250, 210, 0});
    Shaded(cr, p.main, 3);
    Polygon(cr, {0, -250, 210, 0, 60, 0});
    Flat(cr, p.main.Darker(0.25), 0.8);
    for (int i = 1; i < 6; ++i) {
        double y = -i * 42.0;
        // The sides narrow to nothing at height 250, so the first line has a half width of 174.7
        // at y = -42 and the fifth 33.6 at y = -210. A sixth would lie above the tip and come out
        // negative.
        double half = 210 * (1 + y / 250);
        cairo_move_to(cr, -half, y);
        cairo_line_to(cr, half, y);
    }
    Stroke(cr, p.main.Darker(0.35), 1.6);
    if (p.detail) {
        cairo_rectangle(cr, -18, -44, 36, 44);
        Shaded(cr, kInk.Lighter(0.1));
    }
}

}  // namespace Tools::Levelgen::Painters
