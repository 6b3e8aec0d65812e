/*
 * Computes the easing curves as closed formulas of clamped progress, with no state between calls.
 */
#include "engine/ui/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::UI {

namespace {

// The usual overshoot of the back curves (about 10 %).
constexpr float BackOvershoot = 1.70158f;

}  // namespace

float EaseValue(Ease ease, float t) {
    // Progress past either end gives the end value, so a late last frame with t = 1.03 still lands
    // on 1.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InBack:
            return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors the in-back curve; t = 0.5 already gives about
            // 1.088, above the end value.
            const float u = t - 1;
            return u * u * ((BackOvershoot + 1) * u + BackOvershoot) + 1;
        }
        case Ease::InOutBack: {
            // Each half runs on doubled time and is halved in height, and both meet at 0.5.
            const float s = BackOvershoot * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
    }
    // Reached just for a value outside the enum, which then acts as linear.
    return t;
}

}  // namespace Engine::UI
