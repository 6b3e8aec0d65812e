#include "engine/ui/Component.h"

#include "engine/ui/Node.h"

namespace Engine::UI {

RectTransform& Component::Transform() const {
    return _node.Transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node.ActiveInHierarchy();
}

void Component::RefreshEnabledState() {
    // Not only once started: a component waiting on an inactive node is enabled the moment
    // the node is shown, so it takes part in the rest of that frame (its Start still waits
    // for the next Components phase).
    const bool shouldBeEnabled = IsActiveAndEnabled();
    if (shouldBeEnabled && !_enabledNotified) {
        _enabledNotified = true;
        OnEnable();
    } else if (!shouldBeEnabled && _enabledNotified) {
        NotifyDisabled();
    }
}

void Component::NotifyDisabled() {
    _enabledNotified = false;
    OnDisable();
    _whileEnabled.Clear();
}

void Component::EndSubscriptions() {
    _whileEnabled.Clear();
    _forLife.Clear();
}

}  // namespace Engine::UI
