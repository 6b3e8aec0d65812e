#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

// A tappable control: raises Clicked when a press on it is released over it without a drag.
// Needs a hit target on its node or below it (usually an Image). A button that is not
// interactable, or that sits under a canvas group that is not, ignores presses.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    using Component::Component;

    Event<> Clicked;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, enabled and active, and every enclosing canvas group is interactable.
    bool IsInteractable() const;
    // Between a press on the button and its release (or the start of a drag elsewhere).
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace Engine::UI
