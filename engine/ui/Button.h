#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {

// A tappable control: raises Clicked when a press on it is released over it without a drag.
// Needs a hit target on its node or below it (usually an Image). A button that is not
// interactable, or that sits under a canvas group that is not, ignores presses.
//
// It answers the finger: while pressed and with the finger over it, its node is drawn shrunk
// to PressedScale; dragging off lets it spring back (and a release there is no click), coming
// back presses it again.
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
    // Pressed with the finger over it: drawn in its pressed look.
    bool LooksPressed() const { return _looksPressed; }

    static constexpr float PressedScale = 0.92f;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    void Look(bool pressed);

    bool _interactable = true;
    bool _pressed = false;
    bool _looksPressed = false;
    const PointerEventData* _pointer = nullptr;  // the press's live record, while pressed
    Vector3 _restScale{1, 1, 1};
};

}  // namespace Engine::UI
