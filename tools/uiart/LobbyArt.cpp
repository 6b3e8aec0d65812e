#include "tools/uiart/LobbyArt.h"

#include <cmath>

#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small four-pointed twinkle centred on (cx, cy).
void Twinkle(cairo_t* cr, double cx, double cy, double size) {
    cairo_move_to(cr, cx, cy - size);
    cairo_curve_to(cr, cx + size * 0.12, cy - size * 0.12, cx + size * 0.12, cy - size * 0.12,
                   cx + size, cy);
    cairo_curve_to(cr, cx + size * 0.12, cy + size * 0.12, cx + size * 0.12, cy + size * 0.12, cx,
                   cy + size);
    cairo_curve_to(cr, cx - size * 0.12, cy + size * 0.12, cx - size * 0.12, cy + size * 0.12,
                   cx - size, cy);
    cairo_curve_to(cr, cx - size * 0.12, cy - size * 0.12, cx - size * 0.12, cy - size * 0.12, cx,
                   cy - size);
    cairo_close_path(cr);
}

// A magnifying glass, the game's own motif, as a ring with a handle.
void Magnifier(cairo_t* cr, double cx, double cy, double radius, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    Circle(cr, 0.0, 0.0, radius);
    cairo_set_line_width(cr, radius * 0.28);
    cairo_stroke(cr);
    RoundedRect(cr, radius * 0.95, -radius * 0.17, radius * 1.1, radius * 0.34, radius * 0.17);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Lens(cairo_t* cr, double x, double y, double size, double ring) {
    Circle(cr, x, y, size);
    cairo_set_line_width(cr, ring);
    cairo_stroke(cr);
}

}  // namespace

void DrawLobbyBackdrop(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    // Large soft rings of light, a little darker than the ground, so the tint reads as a
    // gentle depth rather than a flat wall of colour.
    struct Blob {
        double x, y, r, level;
    };
    const Blob blobs[] = {
        {0.08, 0.10, 0.34, 0.955}, {0.95, 0.26, 0.28, 0.945}, {0.12, 0.58, 0.22, 0.95},
        {0.88, 0.72, 0.36, 0.955}, {0.40, 0.93, 0.26, 0.95},
    };
    DrawBlurred(cr, 14.0, [&](cairo_t* layer) {
        for (const Blob& blob : blobs) {
            Circle(layer, blob.x * w, blob.y * h, blob.r * w);
            SetColor(layer, Color::Grey(blob.level));
            cairo_fill(layer);
        }
    });
    // Scattered magnifiers and twinkles in a pale grey: a quiet wallpaper.
    SetColor(cr, Color::Grey(0.9));
    Magnifier(cr, w * 0.18, h * 0.33, w * 0.06, 0.6);
    Magnifier(cr, w * 0.83, h * 0.52, w * 0.05, 2.2);
    Magnifier(cr, w * 0.30, h * 0.80, w * 0.045, -0.5);
    Magnifier(cr, w * 0.72, h * 0.08, w * 0.04, 1.2);
    SetColor(cr, Color::Grey(0.88));
    const double twinkles[][3] = {{0.55, 0.18, 0.028}, {0.10, 0.45, 0.02}, {0.90, 0.38, 0.024},
                                  {0.62, 0.66, 0.018}, {0.16, 0.90, 0.026}, {0.84, 0.93, 0.02},
                                  {0.44, 0.42, 0.014}, {0.35, 0.05, 0.018}};
    for (const auto& t : twinkles) {
        Twinkle(cr, t[0] * w, t[1] * h, t[2] * w);
        cairo_fill(cr);
    }
}

void DrawMapBackdrop(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0.0, 0.0, w, h);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    // Meadow patches and ponds that never touch the top or bottom edge, so tiles stack
    // without a seam.
    SetColor(cr, Color::Grey(0.94));
    const double patches[][4] = {{0.15, 0.18, 0.16, 0.07}, {0.82, 0.42, 0.2, 0.08},
                                 {0.2, 0.7, 0.18, 0.06},   {0.78, 0.86, 0.14, 0.05}};
    for (const auto& p : patches) {
        cairo_save(cr);
        cairo_translate(cr, p[0] * w, p[1] * h);
        cairo_scale(cr, p[2] * w, p[3] * h);
        Circle(cr, 0.0, 0.0, 1.0);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Little trees: a round crown on a short trunk.
    const double trees[][2] = {{0.08, 0.3}, {0.12, 0.34}, {0.9, 0.2},  {0.86, 0.62},
                               {0.93, 0.66}, {0.06, 0.84}, {0.48, 0.05}, {0.52, 0.95}};
    for (const auto& t : trees) {
        const double x = t[0] * w;
        const double y = t[1] * h;
        const double r = w * 0.035;
        SetColor(cr, Color::Grey(0.84));
        cairo_rectangle(cr, x - r * 0.18, y, r * 0.36, r * 1.1);
        cairo_fill(cr);
        SetColor(cr, Color::Grey(0.88));
        Circle(cr, x, y, r);
        cairo_fill(cr);
    }
    SetColor(cr, Color::Grey(0.9));
    Lens(cr, w * 0.7, h * 0.12, w * 0.05, 3.0);
    Lens(cr, w * 0.28, h * 0.5, w * 0.04, 3.0);
}

void DrawLivesPlate(cairo_t* cr, double w, double h) {
    constexpr double kLip = 8.0;
    RoundedRect(cr, 0.0, kLip, w, h - kLip, (h - kLip) / 2.0);
    SetColor(cr, Palette::Lip);
    cairo_fill(cr);
    RoundedRect(cr, 0.0, 0.0, w, h - kLip, (h - kLip) / 2.0);
    SetColor(cr, Palette::White);
    cairo_fill(cr);
    // A shallow groove inside the rim.
    RoundedRect(cr, 8.0, 8.0, w - 16.0, h - kLip - 16.0, (h - kLip - 16.0) / 2.0);
    cairo_set_line_width(cr, 3.0);
    SetColor(cr, Palette::Shade);
    cairo_stroke(cr);
}

void DrawLikeHeart(cairo_t* cr, double w, double h) {
    Circle(cr, w / 2.0, h / 2.0, w / 2.0 - 4.0);
    SetColor(cr, Palette::White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline);
    SetColor(cr, Palette::Ink.WithAlpha(0.2));
    cairo_stroke(cr);
    HeartPath(cr, w * 0.24, h * 0.27, w * 0.52);
    cairo_set_line_width(cr, kLine * 0.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Palette::Coral);
    cairo_stroke(cr);
}

void DrawLikeHeartLiked(cairo_t* cr, double w, double h) {
    Circle(cr, w / 2.0, h / 2.0, w / 2.0 - 4.0);
    SetColor(cr, Palette::White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, kOutline);
    SetColor(cr, Palette::Coral.WithAlpha(0.5));
    cairo_stroke(cr);
    HeartPath(cr, w * 0.22, h * 0.25, w * 0.56);
    FillVertical(cr, h * 0.25, Palette::CoralLight, h * 0.8, Palette::Coral);
    // A glint on the left lobe.
    cairo_save(cr);
    cairo_translate(cr, w * 0.37, h * 0.38);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, w * 0.07, w * 0.04);
    Circle(cr, 0.0, 0.0, 1.0);
    cairo_restore(cr);
    SetColor(cr, Palette::White.WithAlpha(0.75));
    cairo_fill(cr);
}

void DrawLevelMedal(cairo_t* cr, double w, double h) {
    const double cx = w / 2.0;
    const double cy = h * 0.42;
    const double radius = w * 0.36;
    // Two ribbon tails behind the medal.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * radius * 0.25, cy);
        cairo_line_to(cr, cx + side * radius * 0.85, h - 8.0);
        cairo_line_to(cr, cx + side * radius * 0.52, h - 26.0);
        cairo_line_to(cr, cx + side * radius * 0.3, h - 6.0);
        cairo_line_to(cr, cx - side * radius * 0.1, cy);
        cairo_close_path(cr);
        SetColor(cr, side < 0 ? Palette::Coral : Palette::SkyDeep);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, kOutline);
        SetColor(cr, Palette::Ink);
        cairo_stroke(cr);
    }
    DrawBlurred(cr, 6.0, [&](cairo_t* layer) {
        Circle(layer, cx, cy + 8.0, radius + 4.0);
        SetColor(layer, Color::Grey(0.0, 0.3));
        cairo_fill(layer);
    });
    // A scalloped gold rim around a lighter face.
    cairo_new_sub_path(cr);
    constexpr int kScallops = 24;
    for (int i = 0; i <= kScallops * 2; ++i) {
        const double a = i * kPi / kScallops;
        const double r = (i % 2 == 0) ? radius + 6.0 : radius - 2.0;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    FillVertical(cr, cy - radius, Palette::Glow, cy + radius, Palette::GoldDeep);
    Circle(cr, cx, cy, radius - 14.0);
    FillVertical(cr, cy - radius, Palette::Cream, cy + radius, Palette::Gold);
    Circle(cr, cx, cy, radius - 14.0);
    cairo_set_line_width(cr, kOutline * 1.5);
    SetColor(cr, Palette::GoldDeep);
    cairo_stroke(cr);
    // A little star above where the number sits.
    StarPath(cr, cx, cy - radius * 0.62, radius * 0.14, radius * 0.06, 5);
    SetColor(cr, Palette::GoldDeep);
    cairo_fill(cr);
}

std::vector<SpriteRecipe> LobbySprites() {
    return {
        {"lobby_backdrop", 270, 480, {}, Coloring::Tinted, 0, DrawLobbyBackdrop},
        {"map_backdrop", 270, 480, {}, Coloring::Tinted, 0, DrawMapBackdrop},
        {"lives_plate", 200, 120, {56, 0, 56, 0}, Coloring::Tinted, 0, DrawLivesPlate},
        {"like_heart", 120, 120, {}, Coloring::OwnColors, 0, DrawLikeHeart},
        {"like_heart_liked", 120, 120, {}, Coloring::OwnColors, 0, DrawLikeHeartLiked},
        {"level_medal", 320, 320, {}, Coloring::OwnColors, 0, DrawLevelMedal},
    };
}

}  // namespace UiArt
