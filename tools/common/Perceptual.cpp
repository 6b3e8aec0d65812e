/*
 * Turns sRGB pixels into CIELAB and measures how far apart two colours look, either pixel by pixel
 * or as a blurred glance at a region. Both ways go through linear light and FromLinear before
 * DeltaE2000 compares them. For a glance, each picture's region is shrunk to cells, blurred in
 * linear light, and only then converted, so fine detail averages out before any difference is
 * taken. The only shared state is the decoding table, which is built on first use and constant
 * afterwards.
 */
#include "tools/common/Perceptual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tools::Perceptual {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Decodes an sRGB channel to linear light in 0..1. The table is filled once, which spares a power
// per channel of every pixel.
const std::array<double, 256>& Linear() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            // The curve is a straight line near black: 10 (0.0392) is divided by 12.92, while 11
            // (0.0431) already takes the power branch.
            t[static_cast<std::size_t>(i)] =
                c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// A cube root with a straight line near zero, where the root would be too steep. The pieces meet
// at e: k * e is 8, and 24 / 116 equals the cube root of 216 / 24389.
double LabCurve(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16) / 116;
}

// Each divisor is the sum of its row's weights, so white (1, 1, 1) gives x, y and z of about 1,
// hence a lightness of 100 and a and b of about 0.
Lab FromLinear(double r, double g, double b) {
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Moves atan2's negative angles into 0..360, as the hue arithmetic expects: -90 becomes 270.
double Degrees(double radians) {
    double d = radians * 180 / kPi;
    return d < 0 ? d + 360 : d;
}
double Radians(double degrees) {
    return degrees * kPi / 180;
}

// One channel of a region, shrunk by `kShrink` and blurred by three passes of a box.
constexpr int kShrink = 4;
constexpr int kBoxRadius = 2;  // at the shrunk size: about 12 picture pixels of blur

void BoxPass(std::vector<double>& v, int w, int h, bool across) {
    // A running sum along each line; the line's ends are repeated past the edges.
    const int n = across ? w : h, lines = across ? h : w;
    // The values are stored row by row, so a step of w walks down a column and a step of 1 along a
    // row.
    const std::size_t step = across ? 1 : static_cast<std::size_t>(w);
    // Results overwrite v while later windows still need the old values, so each line is copied
    // first.
    std::vector<double> line(static_cast<std::size_t>(n));
    for (int l = 0; l < lines; ++l) {
        const std::size_t first =
            across ? static_cast<std::size_t>(l * w) : static_cast<std::size_t>(l);
        for (int i = 0; i < n; ++i)
            line[static_cast<std::size_t>(i)] = v[first + static_cast<std::size_t>(i) * step];
        auto at = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
        double sum = 0;
        for (int k = -kBoxRadius; k <= kBoxRadius; ++k) sum += at(k);
        for (int i = 0; i < n; ++i) {
            v[first + static_cast<std::size_t>(i) * step] = sum / (2 * kBoxRadius + 1);
            // Slides the window by one: at i = 0 it adds element 3 and drops element -2, which the
            // clamp reads as element 0. The cost per value does not depend on the radius.
            sum += at(i + kBoxRadius + 1) - at(i - kBoxRadius);
        }
    }
}

struct Blurred {
    int w = 0, h = 0;
    std::array<std::vector<double>, 3> linear;  // r, g, b
};

// The region must lie inside the canvas and be at least kShrink pixels each way, as whole cells
// are read. Leftover pixels on the right and bottom are dropped: a width of 103 gives 25 cells
// covering 100 pixels.
Blurred Blur(const Canvas& c, const Rect& region) {
    Blurred b;
    b.w = std::max(1, region.w / kShrink);
    b.h = std::max(1, region.h / kShrink);
    const auto& lin = Linear();
    for (auto& ch : b.linear) ch.assign(static_cast<std::size_t>(b.w * b.h), 0.0);
    for (int y = 0; y < b.h * kShrink; ++y) {
        const std::uint32_t* row = c.Row(region.y + y);
        for (int x = 0; x < b.w * kShrink; ++x) {
            std::uint32_t p = row[region.x + x];
            std::size_t o = static_cast<std::size_t>((y / kShrink) * b.w + x / kShrink);
            // Summed as linear light, because averaging the encoded sRGB values would make mixed
            // edges too dark.
            b.linear[0][o] += lin[(p >> 16) & 0xff];
            b.linear[1][o] += lin[(p >> 8) & 0xff];
            b.linear[2][o] += lin[p & 0xff];
        }
    }
    for (auto& ch : b.linear) {
        for (double& v : ch) v /= kShrink * kShrink;
        // Repeated box passes come close to a Gaussian blur, and each spreads a change by
        // kBoxRadius cells.
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(ch, b.w, b.h, true);
            BoxPass(ch, b.w, b.h, false);
        }
    }
    return b;
}

}  // namespace

Lab FromRgb(int r, int g, int b) {
    const auto& lin = Linear();
    return FromLinear(lin[static_cast<std::size_t>(std::clamp(r, 0, 255))],
                      lin[static_cast<std::size_t>(std::clamp(g, 0, 255))],
                      lin[static_cast<std::size_t>(std::clamp(b, 0, 255))]);
}

Lab FromPixel(std::uint32_t pixel) {
    return FromRgb(static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                   static_cast<int>(pixel & 0xff));
}

double DeltaE2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis by up to half for near-greys and hardly at all for strong colours. The
    // constant under the division keeps two pure greys from dividing zero by zero.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const double hp1 = (a1 == 0 && x.b == 0) ? 0 : Degrees(std::atan2(x.b, a1));
    const double hp2 = (a2 == 0 && y.b == 0) ? 0 : Degrees(std::atan2(y.b, a2));

    const double dL = y.l - x.l;
    const double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        // Takes the short way round the hue circle: from 350 to 10 the raw -340 becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double lMean = (x.l + y.l) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    double hMean = hp1 + hp2;
    // Hues of 350 and 10 average to 0, not 180. When one colour is grey its hue is 0, so the
    // undivided sum is already the other colour's hue.
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) > 180) hMean += hMean < 360 ? 360 : -360;
        hMean /= 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) +
                     0.24 * std::cos(Radians(2 * hMean)) + 0.32 * std::cos(Radians(3 * hMean + 6)) -
                     0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double ql = dL / sl, qc = dC / sc, qh = dH / sh;
    // The mixed term can be negative, but rt never exceeds 2 * sin(60 degrees), about 1.73, in
    // size. Being below 2, it cannot push the sum under the root below zero, apart from rounding.
    return std::sqrt(ql * ql + qc * qc + qh * qh + rt * qc * qh);
}

Glance GlanceAt(const Canvas& top, const Canvas& bottom, const Rect& r) {
    Glance g;
    // The blur reaches past the rectangle, so take its surroundings in.
    const int reach = 3 * kBoxRadius * kShrink + kShrink;
    // The reach is 28 pixels: three passes of 2 cells at 4 pixels each, plus one cell to spare.
    // Clipping to both pictures keeps the row reads in range.
    Rect region = r.Inflated(reach).Intersected(
        {0, 0, std::min(top.Width(), bottom.Width()), std::min(top.Height(), bottom.Height())});
    if (region.w < kShrink || region.h < kShrink) return g;
    Blurred a = Blur(top, region), b = Blur(bottom, region);
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            int px = region.x + x * kShrink + kShrink / 2,
                py = region.y + y * kShrink + kShrink / 2;
            // A cell counts wholly or not at all, by its centre: with a region starting at x =
            // 100, the first cell is tested at 102.
            if (!r.Contains(px, py)) continue;
            std::size_t o = static_cast<std::size_t>(y * a.w + x);
            // Practically equal cells skip the costly conversion; they would add nothing to the
            // peak or the seen count.
            if (std::abs(a.linear[0][o] - b.linear[0][o]) +
                    std::abs(a.linear[1][o] - b.linear[1][o]) +
                    std::abs(a.linear[2][o] - b.linear[2][o]) <
                1e-7)
                continue;
            double d = DeltaE2000(FromLinear(a.linear[0][o], a.linear[1][o], a.linear[2][o]),
                                  FromLinear(b.linear[0][o], b.linear[1][o], b.linear[2][o]));
            g.peak = std::max(g.peak, d);
            if (d >= Glance::kSeen) g.seen += kShrink * kShrink;
        }
    }
    return g;
}

}  // namespace Tools::Perceptual
