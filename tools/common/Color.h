/*
 * Does colour arithmetic on red, green and blue values, going through hue, saturation and value
 * when a colour has to be turned. Hue, Saturation and Value take a colour apart and Hsv puts one
 * together again, which is how HueShifted works. Nothing here clamps channels, so inputs outside
 * [0, 1] carry through to the results.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Tools {

// A colour with channels in [0, 1].
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    // Takes 0xRRGGBB and ignores higher bits: 0xff8000 gives r = 1, g = 128 / 255 or about 0.502,
    // and b = 0.
    static Rgb Hex(unsigned v) {
        return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
    }

    // A t of 0 gives this colour and 1 gives the other; values outside that range extrapolate.
    Rgb Mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    Rgb Lighter(double t) const { return Mix({1, 1, 1}, t); }
    Rgb Darker(double t) const { return Mix({0, 0, 0}, t); }

    // Hue in degrees [0, 360), saturation and value in [0, 1].
    static Rgb Hsv(double h, double s, double v) {
        // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30
        // becomes 330, then 5.5, which falls in the last sixth of the wheel.
        h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
        double c = v * s;
        // The middle channel rises and falls between 0 and c within each pair of sixths; m then
        // lifts all three so that the largest equals v.
        double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
        double m = v - c;
        double r = 0, g = 0, b = 0;
        switch (static_cast<int>(h)) {
            case 0:
                r = c, g = x;
                break;
            case 1:
                r = x, g = c;
                break;
            case 2:
                g = c, b = x;
                break;
            case 3:
                g = x, b = c;
                break;
            case 4:
                r = x, b = c;
                break;
            default:
                r = c, b = x;
                break;
        }
        return {r + m, g + m, b + m};
    }

    double Hue() const {
        double mx = std::max({r, g, b});
        double mn = std::min({r, g, b});
        double d = mx - mn;
        // Greys have no hue; returning 0 also avoids dividing by zero below.
        if (d <= 1e-9) return 0;
        double h = 0;
        if (mx == r)
            h = std::fmod((g - b) / d, 6.0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h *= 60;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, returned as 330.
        return h < 0 ? h + 360 : h;
    }
    double Saturation() const {
        double mx = std::max({r, g, b});
        return mx <= 1e-9 ? 0 : (mx - std::min({r, g, b})) / mx;
    }
    double Value() const { return std::max({r, g, b}); }

    // The same colour turned around the colour wheel, keeping its brightness.
    Rgb HueShifted(double degrees) const {
        // The lower bounds let greys and very dark colours show the turn. Black turned by 120
        // degrees has hue 0, is raised to saturation 0.55 and value 0.45, and becomes about (0.20,
        // 0.45, 0.20).
        return Hsv(Hue() + degrees, std::max(Saturation(), 0.55), std::max(Value(), 0.45));
    }

    // A rough perceptual distance, 0 for equal colours and about 1.7 for black against white.
    double Distance(const Rgb& o) const {
        // Green differences weigh most and red ones least. Black against white gives sqrt(9) /
        // 1.8, about 1.67.
        double dr = r - o.r, dg = g - o.g, db = b - o.b;
        return std::sqrt(2 * dr * dr + 4 * dg * dg + 3 * db * db) / 1.8;
    }
};

}  // namespace Tools
