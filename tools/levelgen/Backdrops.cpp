/*
 * Paints a scene with cairo: first the backdrop, then the props in the light of the hour.
 * RenderScene calls DrawBackdrop, which picks one painter by theme, and each painter works from
 * the back to the front, so later fills hide the lower edges of earlier ones. One Rng, seeded from
 * the scene, runs through the whole painter, so the order and number of draws belong to the
 * picture: one draw more changes what is drawn from it afterwards. Many horizons, pools and
 * shelves come from layout functions such as MeadowHorizon and PoolOf rather than from numbers
 * here.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/common/Rng.h"
#include "tools/levelgen/Layouts.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Paint.h"
#include "tools/levelgen/PropPainter.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {
namespace {

using namespace Paint;
// Doubles, so that i * W / 16 keeps its fraction and std::min and std::max find one type beside
// other doubles.
constexpr double W = kPictureWidth;
constexpr double H = kPictureHeight;

// Fills the current path and clears it, so a shape that also needs an outline has to be built a
// second time, as the windows below are. The colours run from y0 to y1 in user space whatever the
// path's own height, and beyond those two the end colours go on. The source holds its own
// reference to the pattern, so destroying it here only gives up ours.
void Gradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The strip is added to the current path, so any path still pending would be filled with it.
// Finish a shape before calling.
void Band(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    Gradient(cr, y0, y1, top, bottom);
}

// Fills only down to `horizon`, so the painter has to cover the rest. Only the night draws from
// the rng, three numbers for each of 140 stars, so one seed gives other hills by night than by
// day.
void Sky(cairo_t* cr, Mood mood, double horizon, Rng& rng) {
    switch (mood) {
        case Mood::Day:
            Band(cr, 0, horizon, Rgb::Hex(0x5fb4ec), Rgb::Hex(0xd4eefa));
            break;
        case Mood::Sunset:
            Band(cr, 0, horizon, Rgb::Hex(0x5a5aa8), Rgb::Hex(0xffb27a));
            break;
        case Mood::Night:
            Band(cr, 0, horizon, Rgb::Hex(0x141a3c), Rgb::Hex(0x3a4a86));
            for (int i = 0; i < 140; ++i) {
                // Stars keep to the upper 80% of the sky: with a horizon of 560 none is centred
                // below 448.
                Circle(cr, rng.Uniform(0, W), rng.Uniform(0, horizon * 0.8), rng.Uniform(0.8, 2.2));
            }
            Flat(cr, {1, 1, 0.9}, 0.85);
            break;
    }
}

// A rolling silhouette across the picture, filled down to `bottom`.
void Hills(cairo_t* cr, Rng& rng, double baseY, double amplitude, double bottom, const Rgb& c,
           bool outline = true) {
    // As t goes through one full turn across the picture, f1 and f2 are the numbers of waves in
    // its width. The long waves carry 0.6 of the height and the short ones 0.4, so the line never
    // leaves baseY by more than the amplitude: 420 with an amplitude of 70 stays between 350 and
    // 490.
    double f1 = rng.Uniform(1.2, 2.6), f2 = rng.Uniform(3, 6), p1 = rng.Uniform(0, 6),
           p2 = rng.Uniform(0, 6);
    cairo_move_to(cr, -10, bottom);
    // The silhouette starts 10 outside the left edge and ends 10 outside the right one, which
    // keeps its upright sides and their outline out of the picture.
    for (double x = -10; x <= W + 10; x += 8) {
        double t = x / W * 2 * M_PI;
        cairo_line_to(
            cr, x, baseY - amplitude * (0.6 * std::sin(f1 * t + p1) + 0.4 * std::sin(f2 * t + p2)));
    }
    cairo_line_to(cr, W + 10, bottom);
    cairo_close_path(cr);
    if (outline) {
        Shaded(cr, c, 3);
    } else {
        // The extents have to be read before Gradient clears the path. They make the colours run
        // from the highest crest to `bottom`, even where a later band covers the lower part.
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        Gradient(cr, y0, y1, c.Lighter(0.15), c.Darker(0.15));
    }
}

// Waves get longer towards the viewer: 20 at y0, 40 halfway and 60 at y1. The length divides by y1
// - y0, so the two must differ. Each move_to opens a new piece of one path, and a single Stroke
// draws them together.
void Waves(cairo_t* cr, Rng& rng, double y0, double y1, const Rgb& c, int count) {
    for (int i = 0; i < count; ++i) {
        double y = rng.Uniform(y0, y1);
        double x = rng.Uniform(0, W);
        double len = 20 + 40 * (y - y0) / (y1 - y0);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 6, x + len * 0.7, y - 6, x + len, y);
    }
    Stroke(cr, c, 3);
}

// `y` is the line the fence stands on. The rails are painted first, so the pickets, 66 high and 48
// apart, stand in front of them.
void Fence(cairo_t* cr, double y, double x0, double x1, const Rgb& c) {
    cairo_rectangle(cr, x0, y - 46, x1 - x0, 9);
    cairo_rectangle(cr, x0, y - 24, x1 - x0, 9);
    Shaded(cr, c, 2);
    for (double x = x0 + 10; x < x1; x += 48) {
        Polygon(cr, {x, y, x, y - 58, x + 7, y - 66, x + 14, y - 58, x + 14, y});
        Shaded(cr, c, 2);
    }
}

// Blades of grass scattered over the scene's ground below `top`, up to `length` long; none
// grows in its water.
void GrassBlades(cairo_t* cr, const Scene& s, Rng& rng, int count, double top, double length) {
    for (int i = 0; i < count; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(top, H);
        // A blade that falls in water is skipped and not replaced, so fewer than `count` may grow.
        // It also takes no lean or length from the rng, so moving a pool changes the blades after
        // it. The test uses the painter's own coordinates, as mirroring is left to the cairo
        // matrix.
        if (InWater(s.theme, s.layout, x, y)) continue;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Uniform(-4, 4), y - rng.Uniform(8, length));
    }
    Stroke(cr, Rgb::Hex(0x3f8a2e), 2.4);
}

void Meadow(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % kLayouts;
    const double h = MeadowHorizon(layout);
    // The sky runs 20 below the horizon and the hills 160 below it. The grass band, painted from h
    // down, hides those ends, so no gap can show between them.
    Sky(cr, s.mood, h + 20, rng);
    Hills(cr, rng, h - 110, 40 + 10 * (layout % 3), h + 160, Rgb::Hex(0x9cc7a0), false);
    Hills(cr, rng, h - 40, 30, h + 160, Rgb::Hex(0x7dbb5c));
    Band(cr, h, H, Rgb::Hex(layout % 2 ? 0x9ad46a : 0x8fd066), Rgb::Hex(0x4f9e3a));
    // Layout 3 has to be tested first, since 3 % 3 is 0 and it would otherwise get the track.
    // Layouts 2 and 5 get the pond, 0 the track on the right, 1 and 4 the track on the left.
    if (layout == 3) {
        // A river winding across the meadow from the hills.
        const RiverBanks river = MeadowRiver(layout);
        const auto& u = river.upper;
        const auto& l = river.lower;
        // Each bank is one cubic curve of four points, stored as x, y pairs. The upper bank is
        // followed forwards and the lower one from its last point back to its first, so the
        // outline closes without crossing itself.
        cairo_move_to(cr, u[0], u[1]);
        cairo_curve_to(cr, u[2], u[3], u[4], u[5], u[6], u[7]);
        cairo_line_to(cr, l[6], l[7]);
        cairo_curve_to(cr, l[4], l[5], l[2], l[3], l[0], l[1]);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0x5ab0de), 3);
    } else if (layout % 3 == 2) {
        // A pond on one side, with reeds.
        const Pool pool = *PoolOf(s.theme, layout);
        // The dereference above needs PoolOf to give a pool for each layout that comes here, so a
        // change to the branch or to PoolOf has to be made in both.
        const double px = pool.cx;
        Ellipse(cr, px, pool.cy, pool.rx, pool.ry);
        Shaded(cr, Rgb::Hex(0x5ab0de), 3);
        // The glint takes its x from the pool but its height from the horizon, so a pool moved up
        // or down needs this number changed too.
        Ellipse(cr, px - 40, h + 290, 120, 22);
        Flat(cr, Rgb::Hex(0xbfe6f6), 0.6);
    } else {
        // A dirt track that winds to the front, on the right or on the left.
        double m = layout % 3 == 0 ? 1 : -1, o = layout % 3 == 0 ? 0 : W;
        // o + m * x turns the shape round: with o = 0 and m = 1 x stays, with o = W and m = -1 it
        // becomes W - x, so 0.55 W goes to 0.45 W. The track is 0.03 W wide at the far end and 0.2
        // W at the front, which gives it depth. Other painters use the same m and o.
        cairo_move_to(cr, o + m * W * 0.55, h + 20);
        cairo_curve_to(cr, o + m * W * 0.45, h + 160, o + m * W * 0.75, 850, o + m * W * 0.6, H);
        cairo_line_to(cr, o + m * W * 0.8, H);
        cairo_curve_to(cr, o + m * W * 0.92, 850, o + m * W * 0.58, h + 160, o + m * W * 0.58,
                       h + 20);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xd8b47c), 2);
    }
    if (layout % 2 == 0)
        Fence(cr, h + 100, 20, W * 0.5, Rgb::Hex(0xf0e2c8));
    else
        Fence(cr, h + 100, W * 0.55, W - 20, Rgb::Hex(0xf0e2c8));
    // Blades start at least 60 below the horizon and are at most 16 long, so no tip rises above h
    // + 44 into the hills.
    GrassBlades(cr, s, rng, 90, h + 60, 16);
}

// The sea is painted as a plain band that runs on under the beach, and the sand is laid over it
// with the wavy edge, so the water needs no matching outline.
void Beach(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % kLayouts;
    const double shore = BeachShore(layout);
    Sky(cr, s.mood, 420, rng);
    Hills(cr, rng, 410, 26, 430, Rgb::Hex(0x8ab8a0), false);
    if (layout == 3)
        Band(cr, 400, shore + 40, Rgb::Hex(0x4ac8c8), Rgb::Hex(0x2a98b0));
    else
        Band(cr, 400, shore + 40, Rgb::Hex(0x3fa8d8), Rgb::Hex(0x2a7fc0));
    Waves(cr, rng, 410, shore + 30, Rgb::Hex(0xbfe6f6), 70);
    if (layout % 3 == 1) {
        // A rocky headland at one side, running into the sea.
        double m = layout == 1 ? 1 : -1, o = layout == 1 ? 0 : W;
        // The foot of the rock at shore + 20 lies under the sand painted later, so the headland
        // seems to rise out of the beach. Layout 1 has it on the left, layout 4 on the right.
        Polygon(cr, {o, 300, o + m * 120, 330, o + m * 240, 400, o + m * 330, 470, o + m * 380,
                     shore + 20, o, shore + 20});
        Shaded(cr, Rgb::Hex(0x9a8a7a), 3);
        Polygon(cr, {o, 310, o + m * 110, 340, o + m * 150, 360, o, 350});
        Flat(cr, Rgb::Hex(0x6aa844));
    }
    // The shore runs past both edges so the sand reaches the picture's right side. On some
    // beaches it slants.
    const double slant = layout % 2 ? 40 : -30;
    // Inside the picture the sine adds at most 10 and the slant at most 20, at the edges, so the
    // shoreline stays within 30 of `shore`. The sea's band ends at shore + 40; a stronger wave or
    // slant needs a longer band, or the backdrop shows a gap.
    auto shoreY = [&](double x) { return shore + 10 * std::sin(x / 70) + slant * (x / W - 0.5); };
    cairo_move_to(cr, -16, shoreY(-16));
    for (double x = 0; x <= W + 16; x += 16) cairo_line_to(cr, x, shoreY(x));
    cairo_line_to(cr, W + 16, H);
    cairo_line_to(cr, -16, H);
    cairo_close_path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // Golden, white, pink, dune, grey volcanic and shell sand.
    constexpr unsigned kSandTop[] = {0xf6e2b0, 0xfaf4e4, 0xf8dcd0, 0xf6e2b0, 0xc8c0b8, 0xf4d0a0};
    constexpr unsigned kSandLow[] = {0xe2b97a, 0xe8dcc0, 0xe0b0a0, 0xe2b97a, 0x988e86, 0xe0a870};
    // Both tables are read at the same index, which is below kLayouts, so a new layout needs a
    // colour in each of them.
    Gradient(cr, y0, y1, Rgb::Hex(kSandTop[layout]), Rgb::Hex(kSandLow[layout]));
    // Gradient has cleared the sand's path, so the shoreline is walked again for the foam. Using
    // shoreY for both keeps the foam 6 below the sand's edge all along.
    cairo_move_to(cr, -16, shoreY(-16) + 6);
    for (double x = 0; x <= W + 16; x += 16) cairo_line_to(cr, x, shoreY(x) + 6);
    Stroke(cr, Rgb::Hex(0xfbfdff), 6);
    if (layout % 3 == 2) {
        // A wooden pier from the sand out over the water.
        double px = layout == 2 ? W * 0.7 : W * 0.3;
        for (double y = 430; y < shoreY(px) + 10; y += 34) {
            cairo_move_to(cr, px - 4, y);
            cairo_line_to(cr, px - 4, y + 30);
            cairo_move_to(cr, px + 84, y);
            cairo_line_to(cr, px + 84, y + 30);
        }
        Stroke(cr, Rgb::Hex(0x6b4a2e), 6);
        // The height is chosen so that the deck ends at 420 + shoreY(px) - 410, which is 10 past
        // the shoreline at the pier whichever way the beach slants.
        cairo_rectangle(cr, px - 10, 420, 100, shoreY(px) - 410);
        Shaded(cr, Rgb::Hex(0xb88a5a), 2.4);
        for (double y = 440; y < shoreY(px); y += 22) {
            cairo_move_to(cr, px - 10, y);
            cairo_line_to(cr, px + 90, y);
        }
        Stroke(cr, Rgb::Hex(0x8a6a48), 2);
    }
    // The dunes are 340 wide and 260 apart, so neighbours overlap by 80 and the row has no gaps.
    // Starting at -60 puts the first centre at 70, which covers the left edge.
    if (layout == 3) {
        // Grassy dunes along the back of the sand.
        for (double x = -60; x < W; x += 260) {
            Ellipse(cr, x + 130, shore + 40, 170, 34);
        }
        Shaded(cr, Rgb::Hex(0xf0d49a), 2.4);
        for (double x = 0; x < W; x += 37) {
            cairo_move_to(cr, x, shore + 20);
            cairo_line_to(cr, x + 6, shore - 4);
        }
        Stroke(cr, Rgb::Hex(0x7a9a4a), 3);
    }
    // The grains start at shore + 40, below the lowest point the shoreline can reach, so none is
    // centred in the water.
    for (int i = 0; i < 160; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(shore + 40, H), rng.Uniform(1, 2.5));
    }
    Flat(cr, Rgb::Hex(0xc89a60), 0.6);
}

// The street is a stack of strips: sky to 720, pavement or park from 700, kerb from 820 and road
// from 836. Houses stand with their feet at 720, and the strip that starts at 700 hides the last
// 20 of them.
void City(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 720, rng);
    const bool oldTown = s.layout % kLayouts == 3;
    // Night is tested before the old town, so the old town's skyline is dark by night as well.
    Rgb far = s.mood == Mood::Night ? Rgb::Hex(0x2c3560)
              : oldTown             ? Rgb::Hex(0xc8a890)
                                    : Rgb::Hex(0xa9b8cc);
    // The step and the width are drawn apart from each other, so houses may overlap or leave sky
    // between them: a step of 130 after a width of 60 leaves 70 free. The houses form one path and
    // get one flat colour, which makes them a single silhouette.
    for (double x = -20; x < W; x += rng.Uniform(70, 130)) {
        double h = rng.Uniform(160, 380);
        cairo_rectangle(cr, x, 720 - h, rng.Uniform(60, 120), h);
    }
    Flat(cr, far);
    const int layout = s.layout % kLayouts;
    if (layout % 3 == 2) {
        // A park along the street: grass with a gravel path.
        Band(cr, 700, 820, Rgb::Hex(0x8fd066), Rgb::Hex(0x5faa44));
        cairo_rectangle(cr, 0, 780, W, 26);
        Shaded(cr, Rgb::Hex(0xd8c8a0), 2);
    } else {
        // Layouts 0, 1, 3 and 4 come here. The old town's brick is chosen before the odd and even
        // stone, because layout 3 is odd too.
        Band(cr, 700, 820,
             Rgb::Hex(oldTown      ? 0xc88a6a
                      : layout % 2 ? 0xd4c4b0
                                   : 0xc9c4bc),
             Rgb::Hex(oldTown ? 0xa86a4e : 0xa9a49c));
        for (double x = 0; x < W; x += 64) {
            cairo_move_to(cr, x, 700);
            // The joints shift 30 sideways over the strip's height of 120: to the right in odd
            // layouts, to the left in even ones.
            cairo_line_to(cr, x - (layout % 2 ? -30 : 30), 820);
        }
        Stroke(cr, Rgb::Hex(0x8f8a84), 2);
    }
    Band(cr, 820, 836, Rgb::Hex(0x8a8680), Rgb::Hex(0x6a6660));
    Band(cr, 836, H, Rgb::Hex(0x55585f), Rgb::Hex(0x3c3f46));
    if (layout % 3 == 1) {
        // Tram rails down the road and a crossing.
        for (double y : {900.0, 930.0}) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, W, y);
        }
        Stroke(cr, Rgb::Hex(0x9a9ca4), 4);
        // The crossing is painted after the rails and so lies over them. Its bars are 18 high and
        // 36 apart, which leaves gaps as wide as the bars.
        for (double y = 846; y < H - 10; y += 36) cairo_rectangle(cr, W * 0.3, y, 150, 18);
        Flat(cr, Rgb::Hex(0xf2f0e0));
    } else {
        for (double x = 20; x < W; x += 160) cairo_rectangle(cr, x, 944, 90, 12);
        Flat(cr, Rgb::Hex(0xf2f0e0));
    }
}

void Harbour(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % kLayouts;
    const double quay = HarbourQuay(layout);
    Sky(cr, s.mood, 470, rng);
    Hills(cr, rng, 420, 30 + 12 * (layout % 3), 480, Rgb::Hex(layout % 2 ? 0x86b08a : 0x7aa88a));
    // Each harbour has its own water and its own quay: stone, boards, brick, a breakwater's
    // granite, concrete, cobbles.
    constexpr unsigned kWaterTop[] = {0x4aa0c8, 0x3a98b0, 0x4a8ab8, 0x52a8c0, 0x3a7aa8, 0x48b0b8};
    constexpr unsigned kWaterDeep[] = {0x1f6a9a, 0x1a6a7a, 0x1a4a80, 0x2a6a90, 0x163a6a, 0x1a7a80};
    constexpr unsigned kQuayTop[] = {0xb8aa98, 0xb8885a, 0xc0786a, 0xa8a4a0, 0xc4c4c0, 0xa89a88};
    constexpr unsigned kQuayLow[] = {0x8a7c6c, 0x8a6040, 0x8a4a40, 0x7a7672, 0x949490, 0x6e6254};
    // One index reads all four tables, so the two water colours and the two quay colours at one
    // place belong together, and each table needs an entry for each layout.
    const auto at = static_cast<std::size_t>(layout);
    // The water goes 10 under the quay, which is painted over it further down.
    Band(cr, 462, quay + 10, Rgb::Hex(kWaterTop[at]), Rgb::Hex(kWaterDeep[at]));
    Waves(cr, rng, 470, quay, Rgb::Hex(0xa8dcf0), 90);
    if (layout == 3) {
        // A stone breakwater across the bay with a red beacon at its end.
        cairo_rectangle(cr, -10, 500, W * 0.62, 26);
        Shaded(cr, Rgb::Hex(0x9a948a), 2.4);
        cairo_rectangle(cr, W * 0.62 - 30, 440, 30, 62);
        Shaded(cr, Rgb::Hex(0xe04a3a), 2.4);
    }
    if (layout % 3 == 2) {
        // A jetty on posts out from the quay.
        double jx = layout == 2 ? W * 0.62 : W * 0.2;
        // The jetty is 150 long and ends exactly at the quay's edge, where the beam painted last
        // covers the join.
        cairo_rectangle(cr, jx, quay - 150, 110, 150);
        Shaded(cr, Rgb::Hex(0xa87a4a), 2.4);
        for (double y = quay - 140; y < quay; y += 24) {
            cairo_move_to(cr, jx, y);
            cairo_line_to(cr, jx + 110, y);
        }
        Stroke(cr, Rgb::Hex(0x7a5a38), 2);
    }
    Band(cr, quay, H, Rgb::Hex(kQuayTop[at]), Rgb::Hex(kQuayLow[at]));
    // The three branches only build lines. The one Stroke after them draws them in the quay's
    // lower colour made darker, so a new kind of paving must leave its path unpainted.
    if (layout == 1) {
        // Boards running along the quay.
        for (double y = quay + 20; y < H; y += 28) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, W, y);
        }
    } else if (layout == 4) {
        // Concrete slabs with a yellow line along the edge.
        for (double x = 0; x < W; x += 240) {
            cairo_move_to(cr, x, quay + 10);
            cairo_line_to(cr, x, H);
        }
    } else {
        const double size = layout == 5 ? 24 : layout == 2 ? 30 : 40;
        for (double y = quay + 20; y < H; y += size) {
            // Stones are 2 * size long and each course is `size` high, so y / size grows by one
            // from course to course and its remainder by 2 flips. Every other course is thus moved
            // by half a stone: with a size of 30 the shift goes 0, 30, 0. Starting at -shift keeps
            // the left edge covered.
            double shift = (static_cast<int>(y / size) % 2) * size;
            for (double x = -shift; x < W; x += 2 * size) cairo_rectangle(cr, x, y, 2 * size, size);
        }
    }
    Stroke(cr, Rgb::Hex(kQuayLow[at]).Darker(0.2), 2);
    if (layout == 4) {
        cairo_rectangle(cr, 0, quay + 12, W, 8);
        Flat(cr, Rgb::Hex(0xf2c531));
    }
    // This beam comes last so that it hides the seam between water and quay, from quay - 4 to quay
    // + 10.
    cairo_rectangle(cr, 0, quay - 4, W, 14);
    Shaded(cr, Rgb::Hex(0x8a6a48), 2);
}

void Forest(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 560, rng);
    Hills(cr, rng, 380, 60, 700, Rgb::Hex(0x6f9f88), false);
    // The feet lie between 480 and 540, below the far hills' line, which is never lower than 440,
    // so the trees stand on those hills. The nearer hill is painted next and covers the lowest
    // ones.
    for (int i = 0; i < 26; ++i) {
        double x = rng.Uniform(0, W), h = rng.Uniform(90, 180), y = rng.Uniform(480, 540);
        Polygon(cr, {x - h * 0.3, y, x, y - h, x + h * 0.3, y});
    }
    Flat(cr, Rgb::Hex(0x3e6e56));
    Hills(cr, rng, 540, 20, H, Rgb::Hex(0x6aa84a));
    const int layout = s.layout % kLayouts;
    Band(cr, 560, H, Rgb::Hex(layout % 2 ? 0x82bc58 : 0x76b552), Rgb::Hex(0x3c7a34));
    if (layout % 3 == 2) {
        // A lake in the clearing.
        const Pool pool = *PoolOf(s.theme, layout);
        // As in the meadow, PoolOf has to give a pool for the layouts that come here, 2 and 5. The
        // glint below follows the lake only sideways; its height is fixed at 694.
        const double lx = pool.cx;
        Ellipse(cr, lx, pool.cy, pool.rx, pool.ry);
        Shaded(cr, Rgb::Hex(0x4a9ac8), 3);
        Ellipse(cr, lx + 40, 694, 160, 16);
        Flat(cr, Rgb::Hex(0xbfe6f6), 0.55);
    } else {
        // A path through the trees, at a place of its own in each layout.
        double px = W * (0.16 + 0.14 * layout);
        // px is 0.16 W in layout 0, 0.3 W in 1, 0.58 W in 3 and 0.72 W in 4. The path is 0.03 W
        // wide among the trees and 0.22 W at the front edge.
        cairo_move_to(cr, px, 560);
        cairo_curve_to(cr, px - W * 0.1, 760, px + W * 0.1, 900, px - W * 0.1, H);
        cairo_line_to(cr, px + W * 0.12, H);
        cairo_curve_to(cr, px + W * 0.3, 900, px + W * 0.04, 760, px + W * 0.03, 560);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xc8a070), 2);
    }
}

void Reef(cairo_t* cr, const Scene& s, Rng& rng) {
    // Each reef has its own water: clear blue, green lagoon, deep blue.
    constexpr unsigned kWaterTop[] = {0x3ac0e0, 0x3ab0d8, 0x48c8c8, 0x52d0b8, 0x2a98d0, 0x3ac0e0};
    constexpr unsigned kWaterBottom[] = {0x0d4a86, 0x0d3a78, 0x0d5a6a,
                                         0x105a5a, 0x0a2a66, 0x123a7a};
    Band(cr, 0, H, Rgb::Hex(kWaterTop[s.layout % kLayouts]),
         Rgb::Hex(kWaterBottom[s.layout % kLayouts]));
    for (int i = 0; i < 6; ++i) {
        // Each shaft of light leans to the right and widens on its way down, from 80 at the
        // surface to 140 at a depth of 800.
        double x = rng.Uniform(0, W);
        Polygon(cr, {x, 0, x + 80, 0, x + 260, 800, x + 120, 800});
    }
    Flat(cr, {1, 1, 1}, 0.07);
    const int layout = s.layout % kLayouts;
    Hills(cr, rng, 760, 40 + 10 * (layout % 3), H, Rgb::Hex(0x2a6a8a), false);
    // Wreck, arch and kelp are painted between the far floor and the sand, so the sand, whose line
    // runs at about 880, can bury the feet that end at 900.
    if (layout % 3 == 2) {
        // The hull of an old wreck on the sea floor.
        double wx = layout == 2 ? W * 0.62 : W * 0.12;
        cairo_move_to(cr, wx, 700);
        cairo_line_to(cr, wx + 520, 660);
        cairo_line_to(cr, wx + 470, 860);
        cairo_line_to(cr, wx + 60, 880);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0x3a4a5a), 3);
        // The deck rises 40 over its length of 520, which is nearly 8 for each 100, so every
        // porthole sits 100 further on and 8 higher than the last.
        for (int i = 0; i < 4; ++i) Circle(cr, wx + 110 + i * 100, 740 - i * 8, 16);
        Flat(cr, Rgb::Hex(0x1a2a3a));
    } else if (layout % 3 == 1) {
        // A rock arch at one side.
        double ax = layout == 1 ? W * 0.8 : W * 0.08;
        cairo_move_to(cr, ax, 900);
        cairo_curve_to(cr, ax - 20, 600, ax + 300, 600, ax + 280, 900);
        cairo_line_to(cr, ax + 210, 900);
        // The inner curve goes back the other way, which leaves the opening free between two legs
        // 70 thick: 0 to 70 and 210 to 280.
        cairo_curve_to(cr, ax + 220, 720, ax + 60, 720, ax + 70, 900);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0x6a6a8a), 3);
    }
    if (layout == 3) {
        // A kelp forest swaying at the back.
        for (int i = 0; i < 14; ++i) {
            double x = 40 + i * 140 + rng.Uniform(-30, 30), top = rng.Uniform(240, 480);
            cairo_move_to(cr, x, 900);
            cairo_curve_to(cr, x - 40, 700, x + 40, 500, x + rng.Uniform(-20, 20), top);
        }
        Stroke(cr, Rgb::Hex(0x1f6a58), 14);
    }
    Hills(cr, rng, 880, 30, H, Rgb::Hex(layout % 2 ? 0xf0dca8 : 0xe8d29a));
    for (int i = 0; i < 60; ++i) {
        // These circles are stroked and not filled, so the water shows through the bubbles.
        Circle(cr, rng.Uniform(0, W), rng.Uniform(0, 800), rng.Uniform(3, 9));
    }
    Stroke(cr, Rgb::Hex(0xd8f4ff), 2);
}

void Space(cairo_t* cr, const Scene& s, Rng& rng) {
    Band(cr, 0, H, Rgb::Hex(0x0a0a26), Rgb::Hex(0x2a1a50));
    for (int i = 0; i < 4; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(0, 700), r = rng.Uniform(200, 420);
        Rgb c = Rgb::Hsv(rng.Uniform(200, 330), 0.7, 0.8);
        // The gradient fades to full transparency at r and stays so beyond it. That is why the
        // paint over the whole picture changes only the circle and leaves no edge. Both stops have
        // the same colour, so the fade does not turn grey.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < 320; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(0, H), rng.Uniform(0.8, 2.6));
    }
    Flat(cr, {1, 1, 0.95}, 0.9);
    const int layout = s.layout % kLayouts;
    // Layouts 3 and 5 have the planet on the right, layout 4 on the left. Its centre is 60 above
    // the picture and its radius 300, so it reaches down to y 240.
    if (layout >= 3) {
        // A giant planet rising over one corner.
        double px = layout == 4 ? W * 0.1 : W * 0.92;
        Circle(cr, px, -60, 300);
        Rounded(cr, Rgb::Hsv(20 + 70.0 * layout, 0.5, 0.8), 3);
    }
    // `left` is the height of both inner control points and so lifts or lowers the middle of the
    // ground; `right` is the height at the right edge. Layout 0 has 820 and 900, layout 5 has 880
    // and 860.
    const double left = 820 + 30 * (layout % 3), right = 900 - 40 * (layout % 2);
    // The moon's ground spans the whole width, so whatever stands on it has ground under it.
    cairo_move_to(cr, -10, 890 + 20 * (layout % 2));
    cairo_curve_to(cr, W * 0.3, left, W * 0.7, left, W + 10, right);
    cairo_line_to(cr, W + 10, H);
    cairo_line_to(cr, -10, H);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0xa8a4b4), 3);
    for (int i = 0; i < 10; ++i) {
        // The ground's line never lies lower than 910. A crater is centred at 930 or below and is
        // at most 14 high on each side of its centre, so its rim stays on the ground.
        double x = rng.Uniform(40, W - 40), y = rng.Uniform(930, H - 20), r = rng.Uniform(14, 40);
        Ellipse(cr, x, y, r, r * 0.35);
        Shaded(cr, Rgb::Hex(0x7c788a), 2);
    }
}

void Winter(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % kLayouts;
    // Snow takes the light of the hour: blue at night, rosy at sunset.
    auto lit = [&](unsigned day) {
        // DrawBackdrop leaves this theme out of its night tint, so a colour that does not pass
        // through here would stay as bright as by day. At sunset the general tint still comes on
        // top of this one.
        Rgb c = Rgb::Hex(day);
        if (s.mood == Mood::Night) return c.Mix(Rgb::Hex(0x5a6aa8), 0.45);
        if (s.mood == Mood::Sunset) return c.Mix(Rgb::Hex(0xf4b8a8), 0.25);
        return c;
    };
    Sky(cr, s.mood, 560, rng);
    if (layout % 3 == 2) {
        // Mountains behind the village.
        double o = layout == 2 ? 0 : W * 0.35;
        // The feet at 560 are hidden by the hills painted next, whose line runs between 350 and
        // 490.
        Polygon(cr, {o, 560, o + 260, 220, o + 420, 360, o + 640, 160, o + 980, 560});
        Shaded(cr, lit(0xa8b8d4), 3);
        // The caps repeat the two summits, at o + 260 and o + 640, as numbers, so a summit that is
        // moved needs its cap moved with it.
        Polygon(cr, {o + 200, 290, o + 260, 220, o + 320, 290, o + 290, 280, o + 260, 300});
        Polygon(cr, {o + 570, 240, o + 640, 160, o + 710, 250, o + 660, 235, o + 620, 250});
        Flat(cr, lit(0xfbfdff));
    }
    Hills(cr, rng, 420, 70, 700, lit(0xc8d8ea), false);
    if (layout == 3) {
        // A ski slope down a big hill at the back, with a lift's pylons.
        Polygon(cr, {W * 0.45, 580, W * 0.78, 250, W * 0.9, 260, W + 10, 330, W + 10, 580});
        Shaded(cr, lit(0xf4f8fc), 3);
        for (int i = 0; i < 4; ++i) {
            double x = W * 0.52 + i * 110, y = 520 - i * 70;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 60);
        }
        // The cable joins the tops of the first and last pylon: three steps of 110 give 330
        // across, and the tops go from 460 up to 250.
        cairo_move_to(cr, W * 0.52, 460);
        cairo_line_to(cr, W * 0.52 + 330, 250);
        Stroke(cr, lit(0x5a6070), 4);
    }
    if (layout == 0 || layout == 4) {
        // A dark wood along the hills.
        for (double x = layout == 0 ? -20 : W * 0.4; x < (layout == 0 ? W * 0.6 : W + 20);
             x += rng.Uniform(26, 44)) {
            // Treetops reach to between 430 and 490, while the line of the hill painted next runs
            // between 490 and 550. The hill covers the trees' feet, and the wood looks as if it
            // stood behind it.
            double h = rng.Uniform(70, 130);
            Polygon(cr, {x - h * 0.3, 560, x, 560 - h, x + h * 0.3, 560});
        }
        Flat(cr, lit(0x2f5a4a));
    }
    Hills(cr, rng, 520, 30, H, lit(0xeef4fa));
    Band(cr, 560, H, lit(0xf6fafe), lit(0xd0dff0));
    if (layout == 0 || layout == 5) {
        // A cleared lane through the village, its stones showing through.
        double m = layout == 0 ? 1 : -1, o = layout == 0 ? 0 : W;
        // The lane is on the right in layout 0 and on the left in layout 5, with x turned round by
        // o and m as for the meadow's track.
        cairo_move_to(cr, o + m * W * 0.62, 570);
        cairo_curve_to(cr, o + m * W * 0.5, 700, o + m * W * 0.9, 860, o + m * W * 0.7, H);
        cairo_line_to(cr, o + m * W * 0.95, H);
        cairo_curve_to(cr, o + m * W * 1.05, 860, o + m * W * 0.7, 700, o + m * W * 0.68, 570);
        cairo_close_path(cr);
        Shaded(cr, lit(0xa89a90), 2.4);
    }
    if (layout % 3 == 1) {
        // A frozen pond.
        const Pool pool = *PoolOf(s.theme, layout);
        // Layouts 1 and 4 need a pool from PoolOf. The scratches on the ice follow it only
        // sideways; their heights, 840 to 870, are fixed here.
        const double px = pool.cx;
        Ellipse(cr, px, pool.cy, pool.rx, pool.ry);
        Shaded(cr, lit(0xa8d4f0), 3);
        cairo_move_to(cr, px - 160, 850);
        cairo_line_to(cr, px - 40, 870);
        cairo_move_to(cr, px + 30, 840);
        cairo_line_to(cr, px + 150, 858);
        Stroke(cr, lit(0xe8f6ff), 3);
    }
    for (int i = 0; i < 40; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(620, H);
        Ellipse(cr, x, y, rng.Uniform(30, 90), 6);
    }
    Flat(cr, lit(0xb8cce4), 0.5);
    // The flakes fall in front of the whole backdrop but behind the props, which RenderScene draws
    // afterwards.
    for (int i = 0; i < 220; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(0, H), rng.Uniform(1.5, 3.5));
    }
    Flat(cr, lit(0xffffff), 0.75);
}

// Nothing is drawn at random here: the layout's plan, the mood and the mirroring decide the whole
// picture, so the seed does not change it.
void Kitchen(cairo_t* cr, const Scene& s, Rng& rng) {
    (void)rng;
    const int layout = s.layout % kLayouts;
    const KitchenPlan plan = KitchenLayout(layout);
    // Seen from the other side, the kitchen is tiled anew in a tint of its doors.
    const Rgb tint = Rgb::Hex(plan.doorColour);
    const Rgb tiles = s.mirrored ? Rgb::Hex(plan.tile).Mix(tint, 0.3) : Rgb::Hex(plan.tile);
    const Rgb wall = s.mirrored ? Rgb::Hex(plan.wall).Mix(tint, 0.3) : Rgb::Hex(plan.wall);
    Band(cr, 0, 700, tiles, wall);
    // Tiles: a grid behind the counter, rows higher up; the tile size changes with the layout.
    const double tile = layout % 2 ? 48 : 60;
    for (double y = 0; y < 700; y += tile) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    for (double x = 0; x < W; x += tile) {
        cairo_move_to(cr, x, 480);
        cairo_line_to(cr, x, 700);
    }
    Stroke(cr, wall.Darker(0.08), 2);
    // The windows: sky in the light of the hour, frame and curtains.
    std::vector<double> windows{plan.windowX};
    // The second window has the plan's width but a place of its own, so the plan's shelves for
    // layout 3 have to leave room at 1420.
    if (layout == 3) windows.push_back(1420);
    for (double wx : windows) {
        const double ww = plan.windowW;
        cairo_rectangle(cr, wx, 60, ww, 230);
        Gradient(cr, 60, 290, s.mood == Mood::Sunset ? Rgb::Hex(0xffa070) : Rgb::Hex(0x6cc0f0),
                 Rgb::Hex(0xdff2fb));
        // Gradient has cleared the window's path, so the rectangle is built again to be stroked,
        // together with the bar in the middle.
        cairo_rectangle(cr, wx, 60, ww, 230);
        cairo_move_to(cr, wx + ww / 2, 60);
        cairo_line_to(cr, wx + ww / 2, 290);
        Stroke(cr, Rgb::Hex(0xfbfaf5), 10);
        for (int side = 0; side < 2; ++side) {
            // `cx` is the left edge of a curtain 40 wide. One hangs just left of the window and
            // the other just right of it, so they frame the sky and hardly cover it.
            double cx = side ? wx + ww : wx - 40;
            cairo_move_to(cr, cx, 40);
            cairo_line_to(cr, cx + 40, 40);
            cairo_curve_to(cr, cx + 30, 160, cx + 50, 260, cx + 40, 320);
            cairo_line_to(cr, cx, 320);
            cairo_close_path(cr);
            Shaded(cr, Rgb::Hex(layout % 2 ? 0x6a9ad8 : 0xe86a5a), 2.4);
        }
    }
    for (const KitchenShelf& shelf : plan.shelves) {
        // A shelf with no width is an empty place in the plan and draws nothing.
        if (shelf.w > 0) cairo_rectangle(cr, shelf.x, shelf.y, shelf.w, 16);
    }
    Shaded(cr, Rgb::Hex(0xa0683a), 2.4);
    cairo_rectangle(cr, 0, 700, W, 34);
    Shaded(cr, Rgb::Hex(layout % 3 == 1 ? 0x9aa0a8 : 0xc8a070), 3);
    // Under the counter: the cupboards' carcass, with an opening behind each door (the doors are
    // objects), so a missing door shows a shelf inside.
    Band(cr, 734, H, Rgb::Hex(plan.doorColour).Darker(0.18),
         Rgb::Hex(plan.doorColour).Darker(0.28));
    for (int i = 0; i < plan.doors; ++i) {
        // The centre of door i, half a step into its share of the row: door 0 is at doorX0 +
        // doorStep / 2. The door objects have to stand at the same centres to cover the openings,
        // and openings 200 wide stay apart only while doorStep is more than 200.
        double x = plan.doorX0 + i * plan.doorStep + plan.doorStep / 2;
        cairo_rectangle(cr, x - 100, plan.doorY - 270, 200, 258);
        Flat(cr, Rgb::Hex(plan.doorColour).Darker(0.6));
        cairo_rectangle(cr, x - 100, plan.doorY - 150, 200, 10);
        Flat(cr, Rgb::Hex(plan.doorColour).Darker(0.35));
    }
    // The plinth under the doors, and the floor's edge.
    cairo_rectangle(cr, 0, 1030, W, 22);
    Shaded(cr, Rgb::Hex(plan.doorColour).Darker(0.1), 2.4);
    Band(cr, 1052, H, Rgb::Hex(0xb89a78), Rgb::Hex(0xa0825e));
}

// Layouts 2 and 5 get mesas, 3 the canyon, 1 and 4 the pool, and 0 only its dunes. Mesas and
// canyon come before the dunes, which hide their feet.
void Desert(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % kLayouts;
    Sky(cr, s.mood, 560, rng);
    if (layout % 3 == 2) {
        // Flat-topped mesas on the horizon.
        double o = layout == 2 ? W * 0.55 : W * 0.05;
        Polygon(cr, {o, 600, o + 60, 420, o + 300, 420, o + 360, 600});
        Polygon(cr, {o + 420, 600, o + 460, 480, o + 600, 480, o + 640, 600});
        Shaded(cr, Rgb::Hex(0xc87a4a), 3);
    }
    if (layout == 3) {
        // Red canyon walls on both sides.
        Polygon(cr, {-10, 640, -10, 260, 120, 280, 200, 380, 260, 640});
        Polygon(cr, {W + 10, 640, W + 10, 300, W - 160, 320, W - 220, 420, W - 300, 640});
        Shaded(cr, Rgb::Hex(0xb8643a), 3);
        for (double y : {340.0, 420.0, 500.0}) {
            cairo_move_to(cr, 0, y);
            // The lines reach further in as they go down, to 172, 196 and 220, because the canyon
            // wall widens towards its foot.
            cairo_line_to(cr, 160 + (y - 300) * 0.3, y);
            cairo_move_to(cr, W, y + 20);
            cairo_line_to(cr, W - 200 - (y - 300) * 0.3, y + 20);
        }
        Stroke(cr, Rgb::Hex(0x8a4428), 3);
    }
    // Each desert has sand of its own: golden dunes, pale oasis sand, red rock, a canyon's
    // floor, a white salt flat, deep orange dunes.
    constexpr unsigned kFar[] = {0xe8b478, 0xe4c090, 0xd08858, 0xc87850, 0xd8d0c4, 0xe89a58};
    constexpr unsigned kNear[] = {0xf0c888, 0xecd4a4, 0xe0a070, 0xd89060, 0xece6da, 0xf0b070};
    constexpr unsigned kTop[] = {0xf4d49a, 0xf6dca8, 0xeab080, 0xe0a070, 0xf4f0e6, 0xf6c080};
    constexpr unsigned kBottom[] = {0xdca868, 0xd8b880, 0xc07848, 0xb06a40, 0xd0c8b8, 0xd88a48};
    // The four tables share this index: two colours for the dunes and two for the ground. A new
    // desert needs an entry in each.
    const auto at = static_cast<std::size_t>(layout);
    Hills(cr, rng, 500, 30 + 10 * (layout % 3), 700, Rgb::Hex(kFar[at]), false);
    Hills(cr, rng, 600, 50, H, Rgb::Hex(kNear[at]));
    Band(cr, 640, H, Rgb::Hex(kTop[at]), Rgb::Hex(kBottom[at]));
    if (layout % 3 == 1) {
        // An oasis pool with reeds.
        const Pool pool = *PoolOf(s.theme, layout);
        const double px = pool.cx;
        Ellipse(cr, px, pool.cy, pool.rx, pool.ry);
        Shaded(cr, Rgb::Hex(0x4ab0c8), 3);
        Ellipse(cr, px + 30, 724, 110, 12);
        Flat(cr, Rgb::Hex(0xbfe6f6), 0.6);
    }
    for (int i = 0; i < 30; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(680, H);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 30, y - 8, x + 60, y - 8, x + 90, y);
    }
    Stroke(cr, Rgb::Hex(0xc8945a), 2.4);
}

void Park(cairo_t* cr, const Scene& s, Rng& rng) {
    // There are four parks, so scene layouts 0 and 4 give the same one. Mountains, Island and Room
    // also count by four, unlike the painters that use kLayouts.
    const int layout = s.layout % 4;
    const double h = ParkHorizon(layout);
    Sky(cr, s.mood, h + 20, rng);
    if (layout % 2 == 0) {
        // The town's skyline beyond the park.
        Rgb far = s.mood == Mood::Night ? Rgb::Hex(0x2a3258) : Rgb::Hex(0xb4bed0);
        for (double x = -20; x < W; x += rng.Uniform(60, 110)) {
            double t = rng.Uniform(80, layout == 0 ? 260 : 180);
            // Each house goes 20 below the horizon, so the lawn painted from h down cuts off its
            // foot cleanly. The lower part of the wood's crowns is hidden in the same way.
            cairo_rectangle(cr, x, h - t, rng.Uniform(50, 100), t + 20);
        }
        Flat(cr, far);
    } else {
        // A wood along the far side.
        for (double x = -40; x < W + 40; x += rng.Uniform(50, 90)) {
            Circle(cr, x, h - rng.Uniform(10, 50), rng.Uniform(50, 80));
        }
        Flat(cr, Rgb::Hex(0x4f8a50));
    }
    Band(cr, h, H, Rgb::Hex(layout == 3 ? 0x9ad070 : 0x86c85e), Rgb::Hex(0x4a9a3c));
    // Here the pool is optional: a layout without one simply goes without. The larger ellipse is
    // painted first and leaves a stone rim, 18 wide at the sides and 10 at the top and bottom.
    if (auto pool = PoolOf(s.theme, layout)) {
        Ellipse(cr, pool->cx, pool->cy, pool->rx + 18, pool->ry + 10);
        Shaded(cr, Rgb::Hex(0xc8c0b0), 3);
        Ellipse(cr, pool->cx, pool->cy, pool->rx, pool->ry);
        Shaded(cr, Rgb::Hex(0x58a8d8), 2.4);
        if (layout == 0) {
            // A fountain in the middle of the pond.
            cairo_rectangle(cr, pool->cx - 14, pool->cy - 90, 28, 90);
            Shaded(cr, Rgb::Hex(0xd8d0c0), 2.4);
            Ellipse(cr, pool->cx, pool->cy - 100, 60, 20);
            Flat(cr, Rgb::Hex(0xdff2fb), 0.8);
        }
    }
    if (layout == 1 || layout == 2) {
        // A gravel path across the lawn.
        double m = layout == 1 ? 1 : -1, o = layout == 1 ? 0 : W;
        // The path crosses the whole picture and is 80 high at both edges: h + 120 to h + 200
        // where it starts, H - 120 to H - 40 where it ends.
        cairo_move_to(cr, o, h + 120);
        cairo_curve_to(cr, o + m * W * 0.4, h + 80, o + m * W * 0.5, H - 200, o + m * W, H - 120);
        cairo_line_to(cr, o + m * W, H - 40);
        cairo_curve_to(cr, o + m * W * 0.5, H - 120, o + m * W * 0.4, h + 160, o, h + 200);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xe0d0a8), 2.4);
    } else if (layout == 3) {
        // A promenade along the front with flower beds behind it.
        cairo_rectangle(cr, -10, h + 40, W + 20, 40);
        Shaded(cr, Rgb::Hex(0xc8604a), 2.4);
        cairo_rectangle(cr, -10, H - 150, W + 20, 120);
        Shaded(cr, Rgb::Hex(0xe0d4b8), 2.4);
        for (double x = 0; x < W; x += 80) {
            cairo_move_to(cr, x, H - 150);
            cairo_line_to(cr, x + 30, H - 30);
        }
        Stroke(cr, Rgb::Hex(0xb8ac90), 2);
    }
    // Low hedges along the lawn's edge.
    for (double x = layout % 2 ? 40 : W * 0.55; x < (layout % 2 ? W * 0.45 : W - 40); x += 90) {
        // The hedges are 120 wide and 90 apart, so they overlap by 30 and form one row, on the
        // left in odd layouts and on the right in even ones.
        Ellipse(cr, x, h + 10, 60, 28);
    }
    Shaded(cr, Rgb::Hex(0x3f8a3a), 2.4);
}

void Mountains(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % 4;
    const double m = MountainMeadow(layout);
    Sky(cr, s.mood, m, rng);
    // Each valley has its own skyline of peaks.
    std::vector<std::array<double, 3>> peaks;  // x, height, half width
    // The peaks are painted in the order listed, so later ones stand in front; the tall pair of
    // the last case comes before the low peak between them. Only case 1 draws its heights from the
    // rng.
    switch (layout) {
        case 0:
            peaks = {{W * 0.18, 460, 420}, {W * 0.42, 380, 360}, {W * 0.8, 240, 380}};
            break;
        case 1:
            for (int i = 0; i < 6; ++i)
                peaks.push_back({W * (0.08 + 0.17 * i), rng.Uniform(220, 330), 240});
            break;
        case 2:
            peaks = {{W * 0.55, 520, 560}, {W * 0.15, 220, 300}};
            break;
        default:
            peaks = {{W * 0.05, 500, 460}, {W * 0.95, 480, 460}, {W * 0.5, 200, 300}};
            break;
    }
    for (const auto& [px, ph, hw] : peaks) {
        Polygon(cr, {px - hw, m + 10, px, m - ph, px + hw, m + 10});
        Shaded(cr, Rgb::Hex(layout % 2 ? 0x8a8aa0 : 0x7a8498), 3);
        // Snow on the top.
        double t = 0.32;
        // The snow covers the top 32% of a peak. A flank is hw * t from the middle at that height,
        // so the outer corners lie almost on the slopes: a height of 460 with a half width of 420
        // puts them 147 below the summit and 134 to each side. The last two points hang 24 and 14
        // lower and make the edge ragged.
        Polygon(cr, {px - hw * t, m - ph * (1 - t), px, m - ph, px + hw * t, m - ph * (1 - t),
                     px + hw * t * 0.4, m - ph * (1 - t) + 24, px - hw * t * 0.3,
                     m - ph * (1 - t) + 14});
        Shaded(cr, Rgb::Hex(0xf4f8fc), 2);
    }
    Hills(cr, rng, m - 10, 18, H, Rgb::Hex(0x7ab85a));
    Band(cr, m, H, Rgb::Hex(0x8ac860), Rgb::Hex(0x4a9a3a));
    if (auto pool = PoolOf(s.theme, layout)) {
        Ellipse(cr, pool->cx, pool->cy, pool->rx, pool->ry);
        Shaded(cr, Rgb::Hex(0x4a8ac0), 3);
        Ellipse(cr, pool->cx - 40, pool->cy - 12, pool->rx * 0.6, 10);
        Flat(cr, Rgb::Hex(0xbfe6f6), 0.5);
    } else {
        // A stream down from the peaks.
        double sx = layout == 1 ? W * 0.6 : W * 0.3;
        // A valley without a pool gets the stream. It is a stroked line and not a filled shape, so
        // it keeps its width of 22 from the peaks to the front.
        cairo_move_to(cr, sx, m);
        cairo_curve_to(cr, sx - 140, m + 150, sx + 160, H - 200, sx - 60, H);
        Stroke(cr, Rgb::Hex(0x5aa8d8), 22);
    }
    GrassBlades(cr, s, rng, 60, m + 40, 14);
}

void Island(cairo_t* cr, const Scene& s, Rng& rng) {
    const int layout = s.layout % 4;
    const IslandPlan plan = IslandLayout(layout);
    Sky(cr, s.mood, plan.horizon + 10, rng);
    if (layout == 2) {
        // A far islet with a volcano.
        Polygon(cr, {W * 0.1, plan.horizon + 4, W * 0.2, plan.horizon - 120, W * 0.24,
                     plan.horizon - 120, W * 0.34, plan.horizon + 4});
        Shaded(cr, Rgb::Hex(0x6a7a5a), 2.4);
    }
    // The open sea, or a green lagoon when the island is seen from its other side.
    if (s.mirrored)
        Band(cr, plan.horizon, H, Rgb::Hex(0x3a8ab0), Rgb::Hex(0x58c8a0));
    else
        Band(cr, plan.horizon, H, Rgb::Hex(0x2aa0c8), Rgb::Hex(0x3ad0c0));
    Waves(cr, rng, plan.horizon + 10, H, Rgb::Hex(0xbff0f0), 80);
    // The sand, sloping into the sea at its ends.
    cairo_move_to(cr, plan.x0 - 120, H + 10);
    // The beach climbs from below the picture's bottom to `shore` at x0 + 260, runs level to x1 -
    // 260 and falls again. The level part needs x1 - x0 to be more than 520, or the outline would
    // turn back on itself.
    cairo_curve_to(cr, plan.x0, plan.shore + 40, plan.x0 + 100, plan.shore, plan.x0 + 260,
                   plan.shore);
    cairo_line_to(cr, plan.x1 - 260, plan.shore);
    cairo_curve_to(cr, plan.x1 - 100, plan.shore, plan.x1, plan.shore + 40, plan.x1 + 120, H + 10);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0xf4dca0), 3);
    if (layout == 3) {
        // A jetty out into the lagoon.
        cairo_rectangle(cr, W * 0.46, plan.horizon + 40, 90, plan.shore - plan.horizon - 30);
        Shaded(cr, Rgb::Hex(0xb08050), 2.4);
        for (double y = plan.horizon + 60; y < plan.shore; y += 24) {
            cairo_move_to(cr, W * 0.46, y);
            cairo_line_to(cr, W * 0.46 + 90, y);
        }
        Stroke(cr, Rgb::Hex(0x7a5a38), 2);
    }
    // Grass in the middle of the island.
    double gx0 = std::max(0.0, plan.x0 + 300), gx1 = std::min(W, plan.x1 - 300);
    // The clamps keep the ends of the grass inside the picture when the island runs far past its
    // edges: an x0 of -400 would give -100 and is raised to 0.
    cairo_move_to(cr, gx0, plan.shore + 30);
    cairo_curve_to(cr, gx0 + 100, plan.shore - 10, gx1 - 100, plan.shore - 10, gx1,
                   plan.shore + 30);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0x7abf50), 2.4);
    for (int i = 0; i < 120; ++i) {
        Circle(cr, rng.Uniform(std::max(0.0, plan.x0 + 100), std::min(W, plan.x1 - 100)),
               rng.Uniform(plan.shore + 60, H), rng.Uniform(1, 2.5));
    }
    Flat(cr, Rgb::Hex(0xc89a60), 0.6);
}

// The shared rooms: a patterned wall, a window with the hour's sky, the boards things stand on,
// a table, counter or workbench, and the floor; each theme adds its own furnishing.
void Room(cairo_t* cr, const Scene& s, Rng& rng) {
    (void)rng;
    // The living room, the bakery and the garage share this painter. The plan gives wall, window,
    // shelves and table, and the tests on the theme add the rest. As in the kitchen, nothing is
    // drawn at random, so the seed has no effect.
    const int layout = s.layout % 4;
    const RoomPlan p = RoomLayout(s.theme, layout);
    // Seen from the other side, the room is painted anew.
    const Rgb wall = s.mirrored ? Rgb::Hex(p.wall).Mix(Rgb::Hex(p.trim), 0.4) : Rgb::Hex(p.wall);
    Band(cr, 0, p.floorY, wall.Lighter(0.08), wall.Darker(0.06));
    // 1 is stripes, 2 tiles and 3 wide panels; any other value leaves the wall plain.
    if (p.pattern == 1) {
        for (double x = 0; x < W; x += 64) cairo_rectangle(cr, x, 0, 24, p.floorY);
        Flat(cr, wall.Darker(0.06));
    } else if (p.pattern == 2) {
        for (double y = 0; y < p.floorY; y += 56) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, W, y);
        }
        for (double x = 0; x < W; x += 56) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, p.floorY);
        }
        Stroke(cr, wall.Darker(0.1), 2);
    } else if (p.pattern == 3) {
        for (double x = 0; x < W; x += 120) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, p.floorY);
        }
        Stroke(cr, wall.Darker(0.14), 3);
    }
    // A width of 0 means a room without a window. In garage layouts 0 and 1 the opening is a
    // street door that reaches from 140 to the floor. With a floorY of 900 it is 760 high, and the
    // slats cover it down to 482.
    if (p.windowW > 0) {
        const bool door = s.theme == Theme::Garage && layout < 2;
        const double wy = door ? 140 : 70, wh = door ? p.floorY - 140 : 280;
        cairo_rectangle(cr, p.windowX, wy, p.windowW, wh);
        Gradient(cr, wy, wy + wh, s.mood == Mood::Sunset ? Rgb::Hex(0xffa070) : Rgb::Hex(0x6cc0f0),
                 Rgb::Hex(0xdff2fb));
        if (door) {
            // The roller door, half open: its slats above the street.
            cairo_rectangle(cr, p.windowX, wy, p.windowW, wh * 0.45);
            Shaded(cr, Rgb::Hex(0xb8bcc4), 3);
            for (double y = wy + 24; y < wy + wh * 0.45; y += 24) {
                cairo_move_to(cr, p.windowX, y);
                cairo_line_to(cr, p.windowX + p.windowW, y);
            }
            Stroke(cr, Rgb::Hex(0x8a8e98), 2);
        }
        cairo_rectangle(cr, p.windowX, wy, p.windowW, wh);
        if (!door) {
            cairo_move_to(cr, p.windowX + p.windowW / 2, wy);
            cairo_line_to(cr, p.windowX + p.windowW / 2, wy + wh);
        }
        Stroke(cr, Rgb::Hex(p.trim), 10);
    }
    if (s.theme == Theme::Bakery && layout == 3) {
        // The stall's striped awning.
        for (int i = 0; i < 16; ++i) {
            // The stripes change colour one by one, so each is filled by itself and not gathered
            // in one path.
            cairo_rectangle(cr, i * W / 16, 0, W / 16, 120);
            Flat(cr, i % 2 ? Rgb::Hex(0xfbfaf5) : Rgb::Hex(p.trim));
        }
        for (int i = 0; i < 16; ++i) Circle(cr, i * W / 16 + W / 32, 120, W / 32);
        Flat(cr, Rgb::Hex(p.trim));
    }
    Band(cr, p.floorY, H, Rgb::Hex(p.floor), Rgb::Hex(p.floor).Darker(0.2));
    for (double x = 0; x < W; x += s.theme == Theme::Garage ? 240 : 96) {
        cairo_move_to(cr, x, p.floorY);
        // The boards fan out from the middle for depth: the one at W / 2 runs straight down, and
        // the one at x = 0 ends 0.1 W further left.
        cairo_line_to(cr, x + (x - W / 2) * 0.2, H);
    }
    Stroke(cr, Rgb::Hex(p.floor).Darker(0.12), 2);
    if (s.theme == Theme::Garage) {
        // A pegboard with tools hung on it, over the workbench where the shelves leave room.
        const double by = p.table.y - 30;
        // The place over the middle of the table is both the first choice and the fallback: bx
        // keeps it when none of the three places is clear. The board's lower edge is 50 above the
        // table.
        double bx = p.table.x + p.table.w / 2 - 160;
        // A place is clear when the board meets neither the window nor a shelf. The window counts
        // with 20 more on each side and from the top down to 1066, so in effect only x matters. A
        // shelf counts with the 160 above it, where things stand, plus its own 16, and the board
        // is grown by 20 for this test.
        auto clear = [&](double x) {
            const Rect board{static_cast<int>(x), static_cast<int>(by - 190), 320, 170};
            if (p.windowW > 0 && board.Intersects({static_cast<int>(p.windowX) - 20, 0,
                                                   static_cast<int>(p.windowW) + 40, 1066}))
                return false;
            return std::none_of(p.shelves.begin(), p.shelves.end(), [&](const Board& shelf) {
                return shelf.w > 0 &&
                       board.Inflated(20).Intersects({static_cast<int>(shelf.x),
                                                      static_cast<int>(shelf.y) - 160,
                                                      static_cast<int>(shelf.w), 176});
            });
        };
        // The places are tried in order: the middle, the left end and the right end, each end with
        // a margin of 20. The 340 is the board's 320 plus that margin.
        for (double x : {bx, p.table.x + 20, p.table.x + p.table.w - 340}) {
            if (clear(x)) {
                bx = x;
                break;
            }
        }
        cairo_rectangle(cr, bx, by - 190, 320, 170);
        Shaded(cr, Rgb::Hex(0xc8a878), 2.4);
        for (double x = bx + 20; x < bx + 320; x += 20)
            for (double y = by - 175; y < by - 20; y += 20) Circle(cr, x, y, 2.2);
        Flat(cr, Rgb::Hex(0x8a6a48));
        for (int i = 0; i < 4; ++i) {
            double tx = bx + 40 + i * 72;
            // The sizes repeat so the tools differ: 10 or 14 wide and 90, 106 or 122 high. Even
            // the longest ends at by - 38, above the board's lower edge at by - 20.
            cairo_rectangle(cr, tx, by - 160, 10 + 4 * (i % 2), 90 + 16 * (i % 3));
        }
        Shaded(cr, Rgb::Hex(0x5a5f6a), 2);
    }
    if (s.theme == Theme::LivingRoom) {
        // A sofa against the wall and a rug on the floor.
        const double sx = layout % 2 ? 180 : 1180, sy = p.floorY + 60;
        Ellipse(cr, W / 2, p.floorY + 200, 640, 90);
        Shaded(cr, Rgb::Hex(layout % 2 ? 0xc86a5a : 0x5a7ab0), 2.4);
        // The back reaches down to sy - 80 and the seat starts at sy - 110, so they overlap by 30
        // and no wall shows between them. The rug is painted earlier so that the sofa stands in
        // front of it.
        RoundRect(cr, sx, sy - 200, 560, 120, 30);
        RoundRect(cr, sx - 20, sy - 110, 600, 110, 30);
        Shaded(cr, Rgb::Hex(layout % 3 == 0 ? 0x6a8a5a : 0xa0784a), 3);
        if (layout == 2) {
            // The fireplace under the mantel shelf.
            cairo_rectangle(cr, 600, 480, 480, p.floorY - 480);
            Shaded(cr, Rgb::Hex(0xb8a090), 3);
            cairo_rectangle(cr, 700, 580, 280, p.floorY - 580);
            Flat(cr, Rgb::Hex(0x3a2a22));
        }
    }
    // The shelves come after the furnishing, so the mantel lies over the fireplace. A board with
    // no width is an empty place in the plan.
    for (const Board& b : p.shelves) {
        if (b.w > 0) cairo_rectangle(cr, b.x, b.y, b.w, 16);
    }
    Shaded(cr, Rgb::Hex(p.wood), 2.4);
    // The table, counter or workbench: its top, then its front down to the floor.
    if (p.table.w > 0) {
        const bool counter = s.theme == Theme::Bakery;
        cairo_rectangle(cr, p.table.x, p.table.y, p.table.w, 24);
        Shaded(cr, Rgb::Hex(p.wood).Lighter(0.1), 2.4);
        if (counter) {
            // The counter's front runs to the bottom of the picture, so it hides the floor behind
            // it.
            cairo_rectangle(cr, p.table.x + 10, p.table.y + 24, p.table.w - 20, H - p.table.y - 24);
            Shaded(cr, Rgb::Hex(p.trim), 3);
            for (double x = p.table.x + 80; x < p.table.x + p.table.w - 40; x += 160) {
                cairo_rectangle(cr, x - 50, p.table.y + 60, 100, H - p.table.y - 100);
            }
            Stroke(cr, Rgb::Hex(p.trim).Darker(0.2), 3);
        } else {
            for (double x : {p.table.x + 20, p.table.x + p.table.w - 40}) {
                // The legs end 120 below the line where the floor begins, or at the picture's
                // bottom if that comes first, so the table stands out in the room and not against
                // the wall.
                cairo_rectangle(cr, x, p.table.y + 24, 20,
                                std::min(H, p.floorY + 120.0) - p.table.y - 24);
            }
            Shaded(cr, Rgb::Hex(p.wood), 2.4);
        }
    }
}

}  // namespace

// The Rng is made anew from the scene's seed on each call, so painting a scene twice gives the
// same backdrop.
void DrawBackdrop(cairo_t* cr, const Scene& scene) {
    Rng rng(scene.backdropSeed);
    cairo_save(cr);
    if (scene.mirrored) {
        // Together these two send x to W - x, so 100 becomes W - 100. The painters never need to
        // know, and cairo_restore ends it before the light is added. Props are drawn after that
        // and have to be placed in the finished picture's own coordinates.
        cairo_translate(cr, W, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (scene.theme) {
        case Theme::Meadow:
            Meadow(cr, scene, rng);
            break;
        case Theme::Beach:
            Beach(cr, scene, rng);
            break;
        case Theme::City:
            City(cr, scene, rng);
            break;
        case Theme::Harbour:
            Harbour(cr, scene, rng);
            break;
        case Theme::Forest:
            Forest(cr, scene, rng);
            break;
        case Theme::Reef:
            Reef(cr, scene, rng);
            break;
        case Theme::Space:
            Space(cr, scene, rng);
            break;
        case Theme::Winter:
            Winter(cr, scene, rng);
            break;
        case Theme::Kitchen:
            Kitchen(cr, scene, rng);
            break;
        case Theme::Desert:
            Desert(cr, scene, rng);
            break;
        case Theme::Park:
            Park(cr, scene, rng);
            break;
        case Theme::Mountains:
            Mountains(cr, scene, rng);
            break;
        case Theme::Island:
            Island(cr, scene, rng);
            break;
        case Theme::LivingRoom:
        case Theme::Bakery:
        case Theme::Garage:
            Room(cr, scene, rng);
            break;
        // Not a theme to paint. With no default case, a compiler can warn when a new theme has no
        // painter.
        case Theme::Count:
            break;
    }
    cairo_restore(cr);
    // By night the land lies in the moon's blue light (the winter village tints its own snow).
    if (scene.mood == Mood::Night && scene.theme != Theme::Winter) {
        cairo_rectangle(cr, 0, 0, W, H);
        Flat(cr, Rgb::Hex(0x10183a), 0.38);
    }
    // At sunset the land takes the warm light too, a room a little of it.
    if (scene.mood == Mood::Sunset) {
        cairo_rectangle(cr, 0, 0, W, H);
        Flat(cr, Rgb::Hex(0xd8643a), IsOutdoors(scene.theme) ? 0.14 : 0.08);
    }
}

// Props have to be ordered with layer 0 first: everything from the first prop of another layer on
// counts as standing on the ground, even a later one of layer 0. With layers 0, 0, 1, 2 the first
// two are drawn without the tint. If all are in layer 0, the loops for the ground have nothing to
// draw.
void RenderScene(cairo_t* cr, const Scene& scene) {
    DrawBackdrop(cr, scene);
    // The sky's own things come in the light of the hour already; the things on the ground take
    // the same light as the land: warm and a little dimmer at sunset, blue and dark at night.
    auto first = std::find_if(scene.props.begin(), scene.props.end(),
                              [](const Prop& p) { return p.layer != 0; });
    for (auto it = scene.props.begin(); it != first; ++it) DrawProp(cr, *it);
    if (scene.mood == Mood::Day) {
        for (auto it = first; it != scene.props.end(); ++it) DrawProp(cr, *it);
        return;
    }
    // The ground's props are gathered on a transparent layer of their own, so the light can be
    // laid on them alone. Painted straight onto the picture, it would tint the backdrop a second
    // time.
    cairo_push_group(cr);
    for (auto it = first; it != scene.props.end(); ++it) DrawProp(cr, *it);
    // ATOP paints only where the group already has something, in proportion to its opacity, so the
    // empty space around the props stays clear. Popping the group brings back the operator from
    // before the push, and the last paint lays the tinted props over the backdrop as usual.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    const bool night = scene.mood == Mood::Night;
    const Rgb light = Rgb::Hex(night ? 0x141c44 : 0xd8643a);
    cairo_set_source_rgba(cr, light.r, light.g, light.b,
                          night ? (scene.theme == Theme::Winter ? 0.36 : 0.42)
                                : (IsOutdoors(scene.theme) ? 0.16 : 0.1));
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace Tools::Levelgen
