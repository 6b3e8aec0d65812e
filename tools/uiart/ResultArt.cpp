/*
 * Draws the pictures for the end of a level with cairo and lists them as recipes. The drawing
 * functions are local to this file and are reached through the list that ResultSprites returns,
 * which also sets the box each one gets as w and h. Shapes are painted back to front, so the order
 * of the blocks decides what covers what. Many offsets are fixed 1x units rather than shares of
 * the box, so a new size in the list means checking the drawing too.
 */
#include "tools/uiart/ResultArt.h"

#include <cmath>

#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

// A cup on a stem and a two-step base, gold with a deeper outline and a light sheen.
void DrawTrophy(cairo_t* cr, double w, double /*h*/) {
    const double cx = w / 2.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Handles.
    cairo_set_line_width(cr, 14.0);
    SetColor(cr, Palette::GoldDeep);
    // Angles grow clockwise on screen because y points down: a half to one and a half pi runs from
    // the bottom over the left side to the top. The stroke then clears the path, so the second arc
    // isn't joined to the first by a line.
    cairo_arc(cr, cx - 54.0, 62.0, 26.0, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx + 54.0, 62.0, 26.0, -M_PI * 0.5, M_PI * 0.5);
    cairo_stroke(cr);
    // Cup.
    cairo_move_to(cr, cx - 58.0, 26.0);
    cairo_line_to(cr, cx + 58.0, 26.0);
    // The first control point lies straight below the rim's corner, so the side leaves the rim
    // vertically and then rounds in to the foot. The next curve is its mirror image.
    cairo_curve_to(cr, cx + 58.0, 96.0, cx + 34.0, 122.0, cx, 124.0);
    cairo_curve_to(cr, cx - 34.0, 122.0, cx - 58.0, 96.0, cx - 58.0, 26.0);
    cairo_close_path(cr);
    FillVertical(cr, 26.0, Palette::Glow, 124.0, Palette::Gold);
    // The same outline again, this time for the stroke; a change to one copy has to be made in the
    // other.
    cairo_move_to(cr, cx - 58.0, 26.0);
    cairo_line_to(cr, cx + 58.0, 26.0);
    cairo_curve_to(cr, cx + 58.0, 96.0, cx + 34.0, 122.0, cx, 124.0);
    cairo_curve_to(cr, cx - 34.0, 122.0, cx - 58.0, 96.0, cx - 58.0, 26.0);
    cairo_close_path(cr);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::GoldDeep);
    cairo_stroke(cr);
    // Sheen.
    RoundedRect(cr, cx - 40.0, 38.0, 12.0, 52.0, 6.0);
    SetColor(cr, Palette::White.WithAlpha(0.7));
    cairo_fill(cr);
    // Star on the cup.
    StarPath(cr, cx + 4.0, 70.0, 22.0, 9.5, 5);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    // Stem and base.
    cairo_rectangle(cr, cx - 10.0, 122.0, 20.0, 22.0);
    SetColor(cr, Palette::GoldDeep);
    cairo_fill(cr);
    // Spans 142 to 158: it covers the stem's last two units, so no gap shows, and ends where the
    // plinth begins.
    RoundedRect(cr, cx - 36.0, 142.0, 72.0, 16.0, 6.0);
    SetColor(cr, Palette::Gold);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::GoldDeep);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    // The plinth: a warm brown that reads on the light and the dark panel alike.
    RoundedRect(cr, cx - 50.0, 158.0, 100.0, 24.0, 8.0);
    SetColor(cr, Color::Hex(0x8A4B1C));
    cairo_fill(cr);
    RoundedRect(cr, cx - 26.0, 165.0, 52.0, 10.0, 4.0);
    SetColor(cr, Palette::Gold);
    cairo_fill(cr);
}

// A fat gold star with an outline and a highlight on its upper left.
void DrawResultStar(cairo_t* cr, double w, double h) {
    const double cx = w / 2.0;
    // The 6 units down balance the star, whose lower tips reach only about 0.81 of the radius
    // below the centre. In a 160 box the radius is 70 and the centre 86, so the top tip is at 16
    // and the lower ones near 143, leaving similar margins.
    const double cy = h / 2.0 + 6.0;
    const double outer = w / 2.0 - 10.0;
    StarPath(cr, cx, cy, outer, outer * 0.48, 5);
    FillVertical(cr, cy - outer, Palette::Glow, cy + outer, Palette::Gold);
    StarPath(cr, cx, cy, outer, outer * 0.48, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::GoldDeep);
    cairo_stroke(cr);
    Circle(cr, cx - outer * 0.22, cy - outer * 0.18, outer * 0.12);
    SetColor(cr, Palette::White.WithAlpha(0.8));
    cairo_fill(cr);
}

// A banner with folded tails; the middle stretches.
void DrawRibbon(cairo_t* cr, double w, double h) {
    const double tail = 56.0;
    const double drop = 18.0;
    // Tails, a step lower and darker.
    for (int side = 0; side < 2; ++side) {
        // At w = 360 the left tail runs from outer 0 to inner 56 with its notch at 16, the right
        // one from inner 304 to outer 360 with its notch at 344.
        const double x0 = side == 0 ? 0.0 : w - tail;
        const double notch = side == 0 ? x0 + 16.0 : x0 + tail - 16.0;
        const double inner = side == 0 ? x0 + tail : x0;
        const double outer = side == 0 ? x0 : x0 + tail;
        cairo_move_to(cr, inner, drop);
        cairo_line_to(cr, outer, drop);
        cairo_line_to(cr, notch, (h + drop) / 2.0);
        cairo_line_to(cr, outer, h);
        cairo_line_to(cr, inner, h);
        cairo_close_path(cr);
        SetColor(cr, Palette::Coral);
        cairo_fill(cr);
        // The fold's shadow.
        cairo_move_to(cr, inner, h - drop);
        cairo_line_to(cr, side == 0 ? inner - 0.0 : inner, h);
        // The triangle hangs from the line h - drop, where the face ends, and points outwards, so
        // it looks like cloth folded behind the face. Both must use the same drop.
        cairo_line_to(cr, side == 0 ? inner - 20.0 : inner + 20.0, h - drop);
        cairo_close_path(cr);
        SetColor(cr, Color::Hex(0xB8322E));
        cairo_fill(cr);
    }
    // The face.
    RoundedRect(cr, 30.0, 0.0, w - 60.0, h - drop, 10.0);
    // Painted last, from x = 30, so it hides the inner 26 units of each tail down to its lower
    // edge.
    FillVertical(cr, 0.0, Palette::CoralLight, h - drop, Palette::Coral);
    cairo_rectangle(cr, 30.0, h - drop - 8.0, w - 60.0, 4.0);
    SetColor(cr, Color::Hex(0xB8322E, 0.5));
    cairo_fill(cr);
}

// An hourglass whose sand has all run down: the lose window's sign.
void DrawHourglass(cairo_t* cr, double w, double h) {
    const double cx = w / 2.0;
    const double top = 30.0;
    const double bottom = h - 30.0;
    // In the 160 x 192 box this is 45: the glass spans x 35 to 125 and narrows to a neck 16 wide
    // at mid.
    const double half = (w - 70.0) / 2.0;
    const double mid = h / 2.0;
    // Glass.
    cairo_move_to(cr, cx - half, top);
    cairo_line_to(cr, cx + half, top);
    cairo_curve_to(cr, cx + half, mid - 24.0, cx + 10.0, mid - 8.0, cx + 8.0, mid);
    cairo_curve_to(cr, cx + 10.0, mid + 8.0, cx + half, mid + 24.0, cx + half, bottom);
    cairo_line_to(cr, cx - half, bottom);
    cairo_curve_to(cr, cx - half, mid + 24.0, cx - 10.0, mid + 8.0, cx - 8.0, mid);
    cairo_curve_to(cr, cx - 10.0, mid - 8.0, cx - half, mid - 24.0, cx - half, top);
    cairo_close_path(cr);
    SetColor(cr, Palette::Sky.WithAlpha(0.35));
    // Keeps the path, so the outline follows the very same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline * 2.0);
    SetColor(cr, Palette::SkyDeep);
    cairo_stroke(cr);
    // The sand, all at the bottom.
    cairo_move_to(cr, cx - half + 6.0, bottom - 4.0);
    // The heap starts 6 units in from the side and 4 above the bottom, which clears the 3 units of
    // outline lying inside the glass.
    cairo_curve_to(cr, cx - half + 20.0, bottom - 40.0, cx - 12.0, bottom - 52.0, cx,
                   bottom - 54.0);
    cairo_curve_to(cr, cx + 12.0, bottom - 52.0, cx + half - 20.0, bottom - 40.0, cx + half - 6.0,
                   bottom - 4.0);
    cairo_close_path(cr);
    FillVertical(cr, bottom - 54.0, Palette::Sand, bottom, Palette::SandDeep);
    // Caps.
    for (double y : {top - 16.0, bottom}) {
        // Each cap is 16 high and stands 14 out on either side; the upper one ends at top and the
        // lower one starts at bottom, so they cover the outline's flat ends.
        RoundedRect(cr, cx - half - 14.0, y, 2.0 * half + 28.0, 16.0, 7.0);
        SetColor(cr, Palette::Ink);
        cairo_fill(cr);
    }
}

// A red heart split by a zigzag, its halves a little apart: no lives left.
void DrawHeartBroken(cairo_t* cr, double w, double h) {
    const double size = w - 24.0;
    const double cx = w / 2.0;
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        const double shift = side == 0 ? -6.0 : 6.0;
        const double tilt = side == 0 ? -0.06 : 0.06;
        // Turns the half about the middle of the box and moves it 6 units outwards. The opposite
        // tilts open the crack towards the top: with h = 160 the halves are about 19 apart at y =
        // 20 but under 4 at y = 150.
        cairo_translate(cr, cx + shift, h / 2.0);
        cairo_rotate(cr, tilt);
        cairo_translate(cr, -cx, -h / 2.0);
        // This half's side of the crack.
        const double dir = side == 0 ? -1.0 : 1.0;
        // Both halves use the same zigzag, so their edges match; dir only picks the side on which
        // the region closes, a full width out from the centre.
        cairo_move_to(cr, cx, 20.0);
        cairo_line_to(cr, cx - 12.0, h * 0.38);
        cairo_line_to(cr, cx + 10.0, h * 0.55);
        cairo_line_to(cr, cx - 6.0, h * 0.72);
        cairo_line_to(cr, cx, h);
        cairo_line_to(cr, cx + dir * w, h);
        cairo_line_to(cr, cx + dir * w, 0.0);
        cairo_close_path(cr);
        // A clip can only shrink until the state is restored, so without the save and restore
        // around each pass the second half would be cut by the first one's region. It also trims
        // the outline below, which leaves the cracked edges without a stroke.
        cairo_clip(cr);
        HeartPath(cr, 12.0, 14.0, size);
        FillVertical(cr, 14.0, Palette::CoralLight, 14.0 + size, Palette::Coral);
        HeartPath(cr, 12.0, 14.0, size);
        cairo_set_line_width(cr, kOutline * 2.0);
        SetColor(cr, Color::Hex(0xB8322E));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

// SpriteCatalog appends these last and in this order. The ribbon's side borders of 72 take in its
// 56-unit tails, folds and the face's rounded corners, so only the plain middle stretches.
std::vector<SpriteRecipe> ResultSprites() {
    return {
        {"trophy", 192, 192, {}, Coloring::OwnColors, 0, DrawTrophy},
        {"result_star", 160, 160, {}, Coloring::OwnColors, 0, DrawResultStar},
        {"ribbon", 360, 120, {72, 0, 72, 0}, Coloring::OwnColors, 0, DrawRibbon},
        {"hourglass", 160, 192, {}, Coloring::OwnColors, 0, DrawHourglass},
        {"heart_broken", 160, 160, {}, Coloring::OwnColors, 0, DrawHeartBroken},
    };
}

}  // namespace UiArt
