#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {

class RectTransform;

// A horizontal bar filled from the left: the fill rectangle spans the bar's left part, in
// proportion to Value() (its anchors become (0, 0)-(value, 1), offsets zero).
class ProgressBar : public Component {
public:
    using Component::Component;

    float Value() const { return _value; }
    // Stores the value clamped to 0..1 and resizes the fill.
    void SetValue(float value);

    RectTransform* Fill() const { return _fill; }
    void SetFill(RectTransform* fill);

private:
    void ApplyFill();

    float _value = 0;
    RectTransform* _fill = nullptr;
};

}  // namespace Engine::UI
