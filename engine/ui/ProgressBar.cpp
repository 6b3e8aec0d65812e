/*
 * Shows a clamped value by moving the fill's right anchor, so the fill follows later changes of
 * its parent's size without another call.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ProgressBar::SetValue(float value) {
    // NaN is caught first, since clamp would let it through.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (value == _value) return;
    _value = value;
    ApplyFill();
}

void ProgressBar::SetFill(RectTransform* fill) {
    _fill = fill;
    ApplyFill();
}

void ProgressBar::ApplyFill() {
    if (!_fill) return;
    _fill->SetAnchors({0, 0}, {_value, 1});
    _fill->SetAnchoredPosition({0, 0});
    _fill->SetSizeDelta({0, 0});
}

}  // namespace Engine::UI
