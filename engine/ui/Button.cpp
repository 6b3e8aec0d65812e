/*
 * Tracks a press and shrinks the node while the finger is over it. A press stores the pointer's
 * record, Update reads its position again each frame, and a release or disabling drops it. Look
 * makes all the scale changes.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // Starts at the button's own node, so a group there counts too.
    for (const Node* n = &GetNode(); n; n = n->Parent()) {
        const auto* group = n->GetComponent<CanvasGroup>();
        if (group && group->Enabled() && !group->Interactable()) return false;
    }
    return true;
}

void Button::OnPointerDown(PointerEventData& eventData) {
    _pressed = IsInteractable();
    _pointer = _pressed ? &eventData : nullptr;
    Look(_pressed);
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
    _pointer = nullptr;
    Look(false);
}

void Button::Update(float) {
    if (!_pressed || !_pointer) return;
    // Measured against the button at rest, so that shrinking never moves its edge out from
    // under a still finger.
    const RectTransform& transform = GetNode().Transform();
    Vector2 local;
    bool over =
        _pointer->pressed && RectTransform::ScreenPointToLocalPointInRectangle(
                                 transform, _pointer->position, _pointer->pressEventCamera, local);
    // The shrunk node reports enlarged local coordinates. With an edge 100 from the pivot, a
    // finger at 96 reads 96 / 0.92 = 104.3 and scales back to 96, still inside.
    if (over && _looksPressed) local = local * PressedScale;
    Look(over && transform.GetRect().Contains(local));
}

void Button::OnDisable() {
    _pressed = false;
    _pointer = nullptr;
    Look(false);
}

void Button::Look(bool pressed) {
    // Without this, a repeated press would save the shrunk scale as the rest scale.
    if (pressed == _looksPressed) return;
    RectTransform& transform = GetNode().Transform();
    if (pressed) {
        _restScale = transform.LocalScale();
        transform.SetLocalScale(
            {_restScale.x * PressedScale, _restScale.y * PressedScale, _restScale.z});
    } else {
        transform.SetLocalScale(_restScale);
    }
    _looksPressed = pressed;
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again because the button may have been switched off since the press.
    if (IsInteractable()) Clicked.Raise();
}

}  // namespace Engine::UI
