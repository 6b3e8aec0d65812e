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

}  // namespace

void DrawWallpaperMagnifier(cairo_t* cr, double w, double h) {
    // Pieces of the lobby's wallpaper, scattered over the mode colour and tinted with the
    // opposite one; small and mostly empty, so the software renderer draws them cheaply.
    SetColor(cr, Palette::White);
    Magnifier(cr, w * 0.42, h * 0.42, w * 0.26, 0.75);
}

void DrawWallpaperTwinkle(cairo_t* cr, double w, double h) {
    SetColor(cr, Palette::White);
    Twinkle(cr, w / 2.0, h / 2.0, w * 0.46);
    cairo_fill(cr);
}

void DrawLivesPlate(cairo_t* cr, double w, double h) {
    // A rim and nothing inside: the lives sit in a frame of the ink colour over the wallpaper,
    // and the software renderer blends only the rim.
    constexpr double kRim = 5.0;
    RoundedRect(cr, kRim / 2.0, kRim / 2.0, w - kRim, h - kRim, (h - kRim) / 2.0);
    cairo_set_line_width(cr, kRim);
    SetColor(cr, Palette::White);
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
        {"wallpaper_magnifier", 96, 96, {}, Coloring::Tinted, 0, DrawWallpaperMagnifier},
        {"wallpaper_twinkle", 48, 48, {}, Coloring::Tinted, 0, DrawWallpaperTwinkle},
        {"lives_plate", 200, 120, {62, 0, 62, 0}, Coloring::Tinted, 0, DrawLivesPlate},
        {"like_heart", 120, 120, {}, Coloring::OwnColors, 0, DrawLikeHeart},
        {"like_heart_liked", 120, 120, {}, Coloring::OwnColors, 0, DrawLikeHeartLiked},
        {"level_medal", 320, 320, {}, Coloring::OwnColors, 0, DrawLevelMedal},
    };
}

}  // namespace UiArt
