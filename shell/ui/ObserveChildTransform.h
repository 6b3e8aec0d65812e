#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {
class RectTransform;
}

namespace Core::UI {

// Makes its own rectangle as large as another one (a scroll view's content taking the size
// of the map inside it) whenever Play() is called.
class ObserveChildTransform final : public Engine::UI::Component {
public:
    ObserveChildTransform(Engine::UI::Node& node, Engine::UI::RectTransform& child)
        : Component(node), _child(child) {}

    void Play();

    Engine::UI::RectTransform& Child() const { return _child; }

private:
    Engine::UI::RectTransform& _child;
};

}  // namespace Core::UI
