/*
 * Plain RGBA value type for the UI; its helpers return new colours and leave their inputs
 * unchanged, so they can also build constants.
 */
#pragma once

namespace Engine::UI {

// Red, green, blue and alpha, each from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {1, 1, 1, 0}; }  // transparent white
    static constexpr Color Black() { return {0, 0, 0, 1}; }

    // Each channel moves on its own and t is not clamped: alpha from 0 to 1 at t = 0.25 gives
    // 0.25, while t = 1.5 gives 1.5.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace Engine::UI
