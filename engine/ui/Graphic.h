#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Component.h"

namespace Engine::UI {

// Something drawn in the node's rect: a picture or a text label. A graphic is what the event
// system hits: the topmost active, enabled graphic with RaycastTarget() under the pointer.
class Graphic : public Component {
public:
    using Component::Component;

    // The tint, alpha included. Enclosing canvas groups multiply their alpha in when drawn.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace Engine::UI
