#pragma once

// Where the game's 9:16 picture sits inside the window, and the conversions between the
// window's pixels (origin top-left, y down), the viewport's pixels (origin bottom-left, y up,
// what the UI layer works in) and the 1080 x 1920 reference canvas (origin top-left, what
// automation scripts use).

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerInput.h"

namespace Engine::Sdl {

inline constexpr int ReferenceWidth = 1080;
inline constexpr int ReferenceHeight = 1920;

struct Viewport {
    int x = 0, y = 0;  // top-left corner in output pixels
    int width = 0, height = 0;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// The largest rect of aspect `aspectWidth`:`aspectHeight` centred in the output; the bars on
// either side (or above and below) are the letterbox.
inline Viewport Letterbox(int outputWidth, int outputHeight, int aspectWidth = 9,
                          int aspectHeight = 16) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    Viewport v;
    // Compare outputWidth / outputHeight with aspectWidth / aspectHeight without dividing.
    if (static_cast<long long>(outputWidth) * aspectHeight >
        static_cast<long long>(outputHeight) * aspectWidth) {
        v.height = outputHeight;
        v.width =
            static_cast<int>(static_cast<long long>(outputHeight) * aspectWidth / aspectHeight);
    } else {
        v.width = outputWidth;
        v.height =
            static_cast<int>(static_cast<long long>(outputWidth) * aspectHeight / aspectWidth);
    }
    v.x = (outputWidth - v.width) / 2;
    v.y = (outputHeight - v.height) / 2;
    return v;
}

// An output pixel (top-left origin) as a viewport position (bottom-left origin, y up).
inline UI::Vector2 OutputToViewport(const Viewport& v, float outputX, float outputY) {
    return {outputX - static_cast<float>(v.x), static_cast<float>(v.y + v.height) - outputY};
}

// A viewport position back to output pixels.
inline UI::Vector2 ViewportToOutput(const Viewport& v, UI::Vector2 p) {
    return {p.x + static_cast<float>(v.x), static_cast<float>(v.y + v.height) - p.y};
}

// A point of the reference canvas (1080 x 1920, origin top-left) as a viewport position.
inline UI::Vector2 ReferenceToViewport(const Viewport& v, float x, float y) {
    const float sx = static_cast<float>(v.width) / ReferenceWidth;
    const float sy = static_cast<float>(v.height) / ReferenceHeight;
    return {x * sx, (ReferenceHeight - y) * sy};
}

}  // namespace Engine::Sdl
