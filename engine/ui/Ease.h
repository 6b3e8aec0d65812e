#pragma once

namespace Engine::UI {

// Easing curves: each maps progress 0..1 to eased progress, 0 at 0 and 1 at 1. The back
// curves overshoot (out-back goes past the end, then settles on it).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

float EaseValue(Ease ease, float t);

}  // namespace Engine::UI
