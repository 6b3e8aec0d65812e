/*
 * Paints white icons whose cut-outs are real holes, so a later tint colours the shape and not the
 * gaps. Each draw function opens an IconScope, which fits the 96-unit grid to the box and sets
 * colour and line width until the function returns. In between, each part is built as a path and
 * then filled or stroked, which empties the path for the next part. A cut erases what is already
 * painted, so it comes after the shape it pierces. Nothing here sets line caps or joins; they come
 * from the caller's context.
 */
#include <cmath>
#include <numbers>

#include "tools/uiart/Art.h"
#include "tools/uiart/Draw.h"

// Icons are drawn on a 96-unit grid in white with the shared line weight; the box may be any
// size, the grid is scaled to it.
namespace UiArt {
namespace {

constexpr double kGrid = 96.0;
constexpr double kPi = std::numbers::pi;

// The saved state covers transform, colour, line width and operator, but not the path: a path left
// unpainted would outlive the scope.
class IconScope {
public:
    IconScope(cairo_t* cr, double w, double h) : _cr(cr) {
        cairo_save(cr);
        // A box that is not square stretches strokes too: at 192 by 96, vertical lines come out
        // twice as thick as horizontal ones.
        cairo_scale(cr, w / kGrid, h / kGrid);
        SetColor(cr, Palette::White);
        cairo_set_line_width(cr, kLine);
    }
    ~IconScope() { cairo_restore(_cr); }
    IconScope(const IconScope&) = delete;
    IconScope& operator=(const IconScope&) = delete;

private:
    cairo_t* _cr;
};

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Fills and strokes the path in white, which rounds the corners of a filled shape.
void FillRounded(cairo_t* cr, double rounding) {
    // The fill keeps the path so that the stroke can follow the same edge. Half the stroke falls
    // outside it: a rounding of 12 grows the shape by 6 units all round.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, rounding);
    cairo_stroke(cr);
    // This returns to kLine, not to the caller's earlier width, so any other width has to be set
    // after the call.
    cairo_set_line_width(cr, kLine);
}

}  // namespace

void DrawHeartFull(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    HeartPath(cr, 4.0, 4.0, 88.0);
    cairo_fill(cr);
}

void DrawHeartEmpty(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    // The 80-unit box plus half the 8-unit stroke on each side spans about 4 to 92, matching the
    // filled heart's extent, so swapping the two does not change the size.
    HeartPath(cr, 8.0, 8.0, 80.0);
    cairo_stroke(cr);
}

void DrawGear(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    constexpr int kTeeth = 8;
    constexpr double kOuter = 42.0;
    constexpr double kInner = 32.0;
    // With no current point, the first cairo_line_to in the loop acts as a move, so no line leads
    // into the outline.
    cairo_new_sub_path(cr);
    for (int i = 0; i < kTeeth; ++i) {
        const double centre = i * 2.0 * kPi / kTeeth;
        // Teeth are 45 degrees apart, so half is 22.5. The tooth at angle 0 has its root at about
        // 21.4 degrees to either side and its top at 10.1; the next root starts at 23.6, leaving a
        // narrow valley.
        const double half = kPi / kTeeth;
        // Each tooth: a flat top a little narrower than its root.
        const double angles[] = {centre - half * 0.95, centre - half * 0.45, centre + half * 0.45,
                                 centre + half * 0.95};
        const double radii[] = {kInner, kOuter, kOuter, kInner};
        for (int k = 0; k < 4; ++k) {
            cairo_line_to(cr, 48.0 + radii[k] * std::cos(angles[k]),
                          48.0 + radii[k] * std::sin(angles[k]));
        }
    }
    cairo_close_path(cr);
    cairo_set_line_width(cr, 4.0);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    Circle(cr, 48.0, 48.0, 13.0);
    CutOut(cr);
}

void DrawBack(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_set_line_width(cr, kLine * 1.5);
    // The shaft stops just short of the head's tip at x 20, so its end is hidden under the head's
    // thick stroke.
    Line(cr, 76.0, 48.0, 22.0, 48.0);
    cairo_move_to(cr, 44.0, 24.0);
    cairo_line_to(cr, 20.0, 48.0);
    cairo_line_to(cr, 44.0, 72.0);
    cairo_stroke(cr);
}

void DrawSkip(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    for (const double x : {14.0, 44.0}) {
        cairo_move_to(cr, x, 24.0);
        cairo_line_to(cr, x + 30.0, 48.0);
        cairo_line_to(cr, x, 72.0);
        cairo_close_path(cr);
        FillRounded(cr, 6.0);
    }
    cairo_set_line_width(cr, kLine * 1.25);
    Line(cr, 82.0, 24.0, 82.0, 72.0);
    cairo_stroke(cr);
}

void DrawHint(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    // A light bulb: the glass, a neck, two thread lines, and rays around it. The bulb sits low
    // enough that the top ray's round end stays inside the icon.
    constexpr double cx = 48.0, cy = 43.0;
    Circle(cr, cx, cy, 22.0);
    cairo_fill(cr);
    RoundedRect(cr, 38.0, cy + 12.0, 20.0, 14.0, 3.0);
    cairo_fill(cr);
    Line(cr, 38.0, cy + 32.0, 58.0, cy + 32.0);
    Line(cr, 41.0, cy + 42.0, 55.0, cy + 42.0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, kLine * 0.75);
    // Y grows downwards, so negative angles fan the rays over the upper half. The top ray ends at
    // y 6, and half its 6-unit width puts the round end at 3.
    for (const double angle : {-kPi, -0.75 * kPi, -0.5 * kPi, -0.25 * kPi, 0.0}) {
        Line(cr, cx + 30.0 * std::cos(angle), cy + 30.0 * std::sin(angle),
             cx + 37.0 * std::cos(angle), cy + 37.0 * std::sin(angle));
    }
    cairo_stroke(cr);
    // The bulb's highlight, cut out so the tint shows through as a glint.
    cairo_set_line_width(cr, 5.0);
    cairo_arc(cr, cx, cy, 13.0, -0.95 * kPi, -0.6 * kPi);
    cairo_save(cr);
    // The glint is a stroke, not a filled area, so it sets the clear operator itself instead of
    // calling CutOut.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawPlay(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_move_to(cr, 30.0, 18.0);
    cairo_line_to(cr, 78.0, 48.0);
    cairo_line_to(cr, 30.0, 78.0);
    cairo_close_path(cr);
    FillRounded(cr, 12.0);
}

void DrawLock(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_set_line_width(cr, kLine * 1.25);
    // The end angle is below the start, so cairo adds a full turn and sweeps pi to 2 pi, the upper
    // half. The legs then run to y 46, two units into the body.
    cairo_arc(cr, 48.0, 38.0, 18.0, kPi, 0.0);
    Line(cr, 30.0, 38.0, 30.0, 46.0);
    Line(cr, 66.0, 38.0, 66.0, 46.0);
    cairo_stroke(cr);
    RoundedRect(cr, 18.0, 44.0, 60.0, 44.0, 10.0);
    cairo_fill(cr);
    Circle(cr, 48.0, 61.0, 7.0);
    cairo_rectangle(cr, 45.0, 62.0, 6.0, 14.0);
    CutOut(cr);
}

void DrawStar(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    // The centre is below the grid's middle because a five-pointed star reaches less far down than
    // up: its tips span y 12 to about 84, which centres the shape near 48.
    StarPath(cr, 48.0, 52.0, 40.0, 17.0, 5);
    FillRounded(cr, 8.0);
}

void DrawClose(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_set_line_width(cr, kLine * 1.5);
    Line(cr, 24.0, 24.0, 72.0, 72.0);
    Line(cr, 72.0, 24.0, 24.0, 72.0);
    cairo_stroke(cr);
}

void DrawPlus(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_set_line_width(cr, kLine * 1.5);
    Line(cr, 48.0, 20.0, 48.0, 76.0);
    Line(cr, 20.0, 48.0, 76.0, 48.0);
    cairo_stroke(cr);
}

void DrawCheck(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_set_line_width(cr, kLine * 1.5);
    cairo_move_to(cr, 20.0, 50.0);
    cairo_line_to(cr, 40.0, 70.0);
    cairo_line_to(cr, 78.0, 28.0);
    cairo_stroke(cr);
}

void DrawClock(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    Circle(cr, 48.0, 52.0, 34.0);
    cairo_stroke(cr);
    Line(cr, 48.0, 52.0, 48.0, 32.0);
    Line(cr, 48.0, 52.0, 62.0, 60.0);
    Line(cr, 40.0, 8.0, 56.0, 8.0);
    cairo_stroke(cr);
    // The stem ends at y 18, on the centre line of the ring's stroke, so the two join without a
    // gap.
    RoundedRect(cr, 44.0, 8.0, 8.0, 10.0, 2.0);
    cairo_fill(cr);
}

void DrawSound(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    cairo_move_to(cr, 12.0, 36.0);
    cairo_line_to(cr, 28.0, 36.0);
    cairo_line_to(cr, 48.0, 18.0);
    cairo_line_to(cr, 48.0, 78.0);
    cairo_line_to(cr, 28.0, 60.0);
    cairo_line_to(cr, 12.0, 60.0);
    cairo_close_path(cr);
    FillRounded(cr, 6.0);
    // The waves use the kLine width that FillRounded has just put back.
    cairo_arc(cr, 50.0, 48.0, 16.0, -0.3 * kPi, 0.3 * kPi);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50.0, 48.0, 32.0, -0.3 * kPi, 0.3 * kPi);
    cairo_stroke(cr);
}

void DrawMusic(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    // Two eighth notes joined by a beam.
    for (const double x : {28.0, 70.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, x == 28.0 ? 74.0 : 66.0);
        cairo_scale(cr, 1.0, 0.78);
        Circle(cr, -4.0, 0.0, 13.0);
        // Points are transformed as they are added, so the path stays a flattened ellipse after
        // the restore.
        cairo_restore(cr);
        cairo_fill(cr);
    }
    Line(cr, 36.0, 72.0, 36.0, 22.0);
    Line(cr, 78.0, 64.0, 78.0, 14.0);
    cairo_stroke(cr);
    // The beam runs from the left stem's outer edge (36 - 4) to the right stem's (78 + 4) and
    // covers both stem tops.
    cairo_move_to(cr, 32.0, 18.0);
    cairo_line_to(cr, 82.0, 8.0);
    cairo_line_to(cr, 82.0, 22.0);
    cairo_line_to(cr, 32.0, 32.0);
    cairo_close_path(cr);
    FillRounded(cr, 4.0);
}

void DrawVibration(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    RoundedRect(cr, 32.0, 14.0, 32.0, 68.0, 8.0);
    cairo_stroke(cr);
    Line(cr, 44.0, 70.0, 52.0, 70.0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, kLine * 0.75);
    for (const double side : {-1.0, 1.0}) {
        const double x = 48.0 + side * 28.0;
        cairo_move_to(cr, x, 30.0);
        cairo_line_to(cr, x + side * 6.0, 38.0);
        cairo_line_to(cr, x, 48.0);
        cairo_line_to(cr, x + side * 6.0, 58.0);
        cairo_line_to(cr, x, 66.0);
        cairo_stroke(cr);
    }
}

void DrawMoon(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    Circle(cr, 46.0, 50.0, 36.0);
    cairo_fill(cr);
    Circle(cr, 66.0, 34.0, 30.0);
    CutOut(cr);
    // The star's top tip at y 57 lies inside the area just cut, so drawing the star earlier would
    // erase it.
    StarPath(cr, 74.0, 66.0, 9.0, 3.5, 4);
    FillRounded(cr, 2.0);
}

void DrawVideo(cairo_t* cr, double w, double h) {
    IconScope scope(cr, w, h);
    RoundedRect(cr, 8.0, 26.0, 56.0, 44.0, 10.0);
    cairo_fill(cr);
    // Rounding brings this piece's left edge to x 67, which keeps it 3 units clear of the body.
    cairo_move_to(cr, 70.0, 42.0);
    cairo_line_to(cr, 88.0, 30.0);
    cairo_line_to(cr, 88.0, 66.0);
    cairo_line_to(cr, 70.0, 54.0);
    cairo_close_path(cr);
    FillRounded(cr, 6.0);
    cairo_move_to(cr, 28.0, 37.0);
    cairo_line_to(cr, 44.0, 48.0);
    cairo_line_to(cr, 28.0, 59.0);
    cairo_close_path(cr);
    CutOut(cr);
}

}  // namespace UiArt
