#include <cmath>

#include "tools/common/Rng.h"
#include "tools/levelgen/Paint.h"
#include "tools/levelgen/PropPainter.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {
namespace {

using namespace Paint;
constexpr double W = kPictureWidth;
constexpr double H = kPictureHeight;

void Gradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Band(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    Gradient(cr, y0, y1, top, bottom);
}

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
                Circle(cr, rng.Uniform(0, W), rng.Uniform(0, horizon * 0.8), rng.Uniform(0.8, 2.2));
            }
            Flat(cr, {1, 1, 0.9}, 0.85);
            break;
    }
}

// A rolling silhouette across the picture, filled down to `bottom`.
void Hills(cairo_t* cr, Rng& rng, double baseY, double amplitude, double bottom, const Rgb& c,
           bool outline = true) {
    double f1 = rng.Uniform(1.2, 2.6), f2 = rng.Uniform(3, 6), p1 = rng.Uniform(0, 6),
           p2 = rng.Uniform(0, 6);
    cairo_move_to(cr, -10, bottom);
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
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        Gradient(cr, y0, y1, c.Lighter(0.15), c.Darker(0.15));
    }
}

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

void Fence(cairo_t* cr, double y, double x0, double x1, const Rgb& c) {
    cairo_rectangle(cr, x0, y - 46, x1 - x0, 9);
    cairo_rectangle(cr, x0, y - 24, x1 - x0, 9);
    Shaded(cr, c, 2);
    for (double x = x0 + 10; x < x1; x += 48) {
        Polygon(cr, {x, y, x, y - 58, x + 7, y - 66, x + 14, y - 58, x + 14, y});
        Shaded(cr, c, 2);
    }
}

void Meadow(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 560, rng);
    Hills(cr, rng, 430, 40, 700, Rgb::Hex(0x9cc7a0), false);
    Hills(cr, rng, 500, 30, 700, Rgb::Hex(0x7dbb5c));
    Band(cr, 540, H, Rgb::Hex(0x8fd066), Rgb::Hex(0x4f9e3a));
    // A dirt track that winds to the front.
    cairo_move_to(cr, W * 0.55, 560);
    cairo_curve_to(cr, W * 0.45, 700, W * 0.75, 850, W * 0.6, H);
    cairo_line_to(cr, W * 0.8, H);
    cairo_curve_to(cr, W * 0.92, 850, W * 0.58, 700, W * 0.58, 560);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0xd8b47c), 2);
    Fence(cr, 640, 20, W * 0.5, Rgb::Hex(0xf0e2c8));
    for (int i = 0; i < 90; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(600, H);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Uniform(-4, 4), y - rng.Uniform(8, 16));
    }
    Stroke(cr, Rgb::Hex(0x3f8a2e), 2.4);
}

void Beach(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 420, rng);
    Hills(cr, rng, 410, 26, 430, Rgb::Hex(0x8ab8a0), false);
    Band(cr, 400, 600, Rgb::Hex(0x3fa8d8), Rgb::Hex(0x2a7fc0));
    Waves(cr, rng, 410, 590, Rgb::Hex(0xbfe6f6), 70);
    cairo_move_to(cr, 0, 560);
    for (double x = 0; x <= W; x += 16) cairo_line_to(cr, x, 560 + 10 * std::sin(x / 70));
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    Gradient(cr, y0, y1, Rgb::Hex(0xf6e2b0), Rgb::Hex(0xe2b97a));
    cairo_move_to(cr, 0, 566);
    for (double x = 0; x <= W; x += 16) cairo_line_to(cr, x, 566 + 10 * std::sin(x / 70));
    Stroke(cr, Rgb::Hex(0xfbfdff), 6);
    for (int i = 0; i < 160; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(600, H), rng.Uniform(1, 2.5));
    }
    Flat(cr, Rgb::Hex(0xc89a60), 0.6);
}

void City(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 720, rng);
    Rgb far = s.mood == Mood::Night ? Rgb::Hex(0x2c3560) : Rgb::Hex(0xa9b8cc);
    for (double x = -20; x < W; x += rng.Uniform(70, 130)) {
        double h = rng.Uniform(160, 380);
        cairo_rectangle(cr, x, 720 - h, rng.Uniform(60, 120), h);
    }
    Flat(cr, far);
    Band(cr, 700, 820, Rgb::Hex(0xc9c4bc), Rgb::Hex(0xa9a49c));
    for (double x = 0; x < W; x += 64) {
        cairo_move_to(cr, x, 700);
        cairo_line_to(cr, x - 30, 820);
    }
    Stroke(cr, Rgb::Hex(0x8f8a84), 2);
    Band(cr, 820, 836, Rgb::Hex(0x8a8680), Rgb::Hex(0x6a6660));
    Band(cr, 836, H, Rgb::Hex(0x55585f), Rgb::Hex(0x3c3f46));
    for (double x = 20; x < W; x += 160) cairo_rectangle(cr, x, 944, 90, 12);
    Flat(cr, Rgb::Hex(0xf2f0e0));
}

void Harbour(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 470, rng);
    Hills(cr, rng, 420, 40, 480, Rgb::Hex(0x7aa88a));
    Band(cr, 462, 820, Rgb::Hex(0x4aa0c8), Rgb::Hex(0x1f6a9a));
    Waves(cr, rng, 470, 810, Rgb::Hex(0xa8dcf0), 90);
    Band(cr, 810, H, Rgb::Hex(0xb8aa98), Rgb::Hex(0x8a7c6c));
    for (double y = 830; y < H; y += 40) {
        double shift = (static_cast<int>(y / 40) % 2) * 40;
        for (double x = -shift; x < W; x += 80) {
            cairo_rectangle(cr, x, y, 80, 40);
        }
    }
    Stroke(cr, Rgb::Hex(0x6e6256), 2);
    cairo_rectangle(cr, 0, 806, W, 14);
    Shaded(cr, Rgb::Hex(0x8a6a48), 2);
}

void Forest(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 560, rng);
    Hills(cr, rng, 380, 60, 700, Rgb::Hex(0x6f9f88), false);
    for (int i = 0; i < 26; ++i) {
        double x = rng.Uniform(0, W), h = rng.Uniform(90, 180), y = rng.Uniform(480, 540);
        Polygon(cr, {x - h * 0.3, y, x, y - h, x + h * 0.3, y});
    }
    Flat(cr, Rgb::Hex(0x3e6e56));
    Hills(cr, rng, 540, 20, H, Rgb::Hex(0x6aa84a));
    Band(cr, 560, H, Rgb::Hex(0x76b552), Rgb::Hex(0x3c7a34));
    cairo_move_to(cr, W * 0.4, 560);
    cairo_curve_to(cr, W * 0.3, 760, W * 0.5, 900, W * 0.3, H);
    cairo_line_to(cr, W * 0.52, H);
    cairo_curve_to(cr, W * 0.7, 900, W * 0.44, 760, W * 0.43, 560);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0xc8a070), 2);
}

void Reef(cairo_t* cr, const Scene& s, Rng& rng) {
    (void)s;
    Band(cr, 0, H, Rgb::Hex(0x3ac0e0), Rgb::Hex(0x0d4a86));
    for (int i = 0; i < 6; ++i) {
        double x = rng.Uniform(0, W);
        Polygon(cr, {x, 0, x + 80, 0, x + 260, 800, x + 120, 800});
    }
    Flat(cr, {1, 1, 1}, 0.07);
    Hills(cr, rng, 760, 60, H, Rgb::Hex(0x2a6a8a), false);
    Hills(cr, rng, 880, 30, H, Rgb::Hex(0xe8d29a));
    for (int i = 0; i < 60; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(0, 800), rng.Uniform(3, 9));
    }
    Stroke(cr, Rgb::Hex(0xd8f4ff), 2);
}

void Space(cairo_t* cr, const Scene& s, Rng& rng) {
    (void)s;
    Band(cr, 0, H, Rgb::Hex(0x0a0a26), Rgb::Hex(0x2a1a50));
    for (int i = 0; i < 4; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(0, 700), r = rng.Uniform(200, 420);
        Rgb c = Rgb::Hsv(rng.Uniform(200, 330), 0.7, 0.8);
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
    cairo_move_to(cr, -10, H);
    cairo_curve_to(cr, W * 0.3, 820, W * 0.7, 820, W + 10, 900);
    cairo_line_to(cr, W + 10, H);
    cairo_close_path(cr);
    Shaded(cr, Rgb::Hex(0xa8a4b4), 3);
    for (int i = 0; i < 10; ++i) {
        double x = rng.Uniform(40, W - 40), y = rng.Uniform(930, H - 20), r = rng.Uniform(14, 40);
        Ellipse(cr, x, y, r, r * 0.35);
        Shaded(cr, Rgb::Hex(0x7c788a), 2);
    }
}

void Winter(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 560, rng);
    Hills(cr, rng, 420, 70, 700, Rgb::Hex(0xc8d8ea), false);
    Hills(cr, rng, 520, 30, H, Rgb::Hex(0xeef4fa));
    Band(cr, 560, H, Rgb::Hex(0xf6fafe), Rgb::Hex(0xd0dff0));
    for (int i = 0; i < 40; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(620, H);
        Ellipse(cr, x, y, rng.Uniform(30, 90), 6);
    }
    Flat(cr, Rgb::Hex(0xb8cce4), 0.5);
    for (int i = 0; i < 220; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(0, H), rng.Uniform(1.5, 3.5));
    }
    Flat(cr, {1, 1, 1}, 0.75);
}

void Kitchen(cairo_t* cr, const Scene& s, Rng& rng) {
    (void)rng;
    Band(cr, 0, 700, Rgb::Hex(0xf4e8d4), Rgb::Hex(0xe8d6ba));
    for (double y = 0; y < 700; y += 60) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    for (double x = 0; x < W; x += 60) {
        cairo_move_to(cr, x, 480);
        cairo_line_to(cr, x, 700);
    }
    Stroke(cr, Rgb::Hex(0xd9c6a6), 2);
    // The window: sky, frame and curtains.
    double wx = s.backdropSeed % 2 ? 900 : 730;
    cairo_rectangle(cr, wx, 60, 300, 230);
    Gradient(cr, 60, 290, s.mood == Mood::Sunset ? Rgb::Hex(0xffa070) : Rgb::Hex(0x6cc0f0),
             Rgb::Hex(0xdff2fb));
    cairo_rectangle(cr, wx, 60, 300, 230);
    cairo_move_to(cr, wx + 150, 60);
    cairo_line_to(cr, wx + 150, 290);
    Stroke(cr, Rgb::Hex(0xfbfaf5), 10);
    for (int side = 0; side < 2; ++side) {
        double cx = side ? wx + 300 : wx - 40;
        cairo_move_to(cr, cx, 40);
        cairo_line_to(cr, cx + 40, 40);
        cairo_curve_to(cr, cx + 30, 160, cx + 50, 260, cx + 40, 320);
        cairo_line_to(cr, cx, 320);
        cairo_close_path(cr);
        Shaded(cr, Rgb::Hex(0xe86a5a), 2.4);
    }
    for (double y : {290.0, 520.0}) {
        cairo_rectangle(cr, 60, y, 520, 16);
        cairo_rectangle(cr, W - 580, y, 520, 16);
    }
    Shaded(cr, Rgb::Hex(0xa0683a), 2.4);
    cairo_rectangle(cr, 0, 700, W, 34);
    Shaded(cr, Rgb::Hex(0xc8a070), 3);
    Band(cr, 734, H, Rgb::Hex(0x9ac0b0), Rgb::Hex(0x6f9a8a));
    for (double x = 10; x < W; x += 240) {
        RoundRect(cr, x, 760, 220, 280, 10);
        Shaded(cr, Rgb::Hex(0x88b0a0), 3);
        RoundRect(cr, x + 96, 790, 28, 10, 5);
        Shaded(cr, Rgb::Hex(0xd8c08a), 2);
    }
}

void Desert(cairo_t* cr, const Scene& s, Rng& rng) {
    Sky(cr, s.mood, 560, rng);
    Hills(cr, rng, 500, 40, 700, Rgb::Hex(0xe8b478), false);
    Hills(cr, rng, 600, 50, H, Rgb::Hex(0xf0c888));
    Band(cr, 640, H, Rgb::Hex(0xf4d49a), Rgb::Hex(0xdca868));
    for (int i = 0; i < 30; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(680, H);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 30, y - 8, x + 60, y - 8, x + 90, y);
    }
    Stroke(cr, Rgb::Hex(0xc8945a), 2.4);
}

}  // namespace

void DrawBackdrop(cairo_t* cr, const Scene& scene) {
    Rng rng(scene.backdropSeed);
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
        case Theme::Count:
            break;
    }
}

void RenderScene(cairo_t* cr, const Scene& scene) {
    DrawBackdrop(cr, scene);
    for (const Prop& prop : scene.props) DrawProp(cr, prop);
}

}  // namespace Tools::Levelgen
