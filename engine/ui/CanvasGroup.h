#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {

// An input group over a subtree: its alpha multiplies into everything drawn below it, and it
// can switch off interactivity (buttons below ignore presses) and hit-testing (nothing below
// is hit; the pointer falls through to what lies underneath). Nested groups combine: alphas
// multiply, and any group that says no wins.
class CanvasGroup : public Component {
public:
    using Component::Component;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocksRaycasts) { _blocksRaycasts = blocksRaycasts; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine::UI
