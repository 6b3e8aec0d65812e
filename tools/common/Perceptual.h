#pragma once

#include <cstdint>

#include "tools/common/Canvas.h"
#include "tools/common/Rect.h"

// Colour differences as an eye sees them: CIELAB colours and the CIEDE2000 difference between
// two of them. A difference of 1 is about the smallest a trained eye sees between two patches
// side by side; between two pictures shown apart it takes several times that.
namespace Tools::Perceptual {

struct Lab {
    double l = 0, a = 0, b = 0;
};

// An sRGB colour (channels 0..255) in CIELAB under the D65 white.
Lab FromRgb(int r, int g, int b);
// A canvas pixel (0xAARRGGBB, colour not premultiplied for opaque pixels).
Lab FromPixel(std::uint32_t pixel);

// The CIEDE2000 colour difference, 0 for equal colours and about 100 for black against white.
double DeltaE2000(const Lab& x, const Lab& y);

// How a glancing eye sees a change: both pictures are blurred over about half a millimetre of
// a phone's screen (the frame's surroundings are taken into the blur), then compared by
// CIEDE2000. A thin line or a faint tint all but disappears; a solid recoloured shape stays.
struct Glance {
    double peak = 0;  // the largest difference the blurred pictures show inside the rectangle
    int seen = 0;     // pixels inside the rectangle where they still differ by kSeen or more
    static constexpr double kSeen = 6.0;
};
Glance GlanceAt(const Canvas& top, const Canvas& bottom, const Rect& r);

}  // namespace Tools::Perceptual
