/*
 * Decides whether a button can be used at this moment, and turns pointer events into its pressed
 * flag and Clicked.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"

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

void Button::OnPointerDown(PointerEventData&) {
    _pressed = IsInteractable();
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // Asked again at the click, since the button or a group above may have been switched off after
    // the press.
    if (IsInteractable()) Clicked.Raise();
}

}  // namespace Engine::UI
