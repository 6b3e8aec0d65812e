#pragma once

#include <cstdint>

// The one palette and line weight of the game's interface art. Shapes that the screens tint at
// run time are drawn in white and greys (the tint multiplies them); the pieces whose colour is
// animated between white and transparent carry their own colours from this palette.
namespace UiArt {

struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;

    static constexpr Color Hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                alpha};
    }
    static constexpr Color Grey(double level, double alpha = 1.0) {
        return {level, level, level, alpha};
    }
    constexpr Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

namespace Palette {
inline constexpr Color White = Color::Grey(1.0);
// The lower lip of buttons and the inner edge of tracks: a grey, so the tint darkens it.
inline constexpr Color Lip = Color::Grey(0.72);
inline constexpr Color Shade = Color::Grey(0.86);
inline constexpr Color Ink = Color::Hex(0x2B2D42);
inline constexpr Color Mint = Color::Hex(0x3DDC84);
inline constexpr Color MintDeep = Color::Hex(0x1FA463);
inline constexpr Color Gold = Color::Hex(0xFFC93C);
inline constexpr Color GoldDeep = Color::Hex(0xF08A24);
inline constexpr Color Coral = Color::Hex(0xF0504A);
inline constexpr Color CoralLight = Color::Hex(0xFF9A8A);
inline constexpr Color Sky = Color::Hex(0x4FC3F7);
inline constexpr Color SkyDeep = Color::Hex(0x1E88E5);
inline constexpr Color Glow = Color::Hex(0xFFE45C);
inline constexpr Color Sand = Color::Hex(0xF2D7A7);
inline constexpr Color SandDeep = Color::Hex(0xC9A46B);
inline constexpr Color Cream = Color::Hex(0xFFF4E0);
}  // namespace Palette

// Stroke widths at 1x density, shared by every icon, ring and outline.
inline constexpr double kLine = 8.0;
inline constexpr double kOutline = 3.0;

}  // namespace UiArt
