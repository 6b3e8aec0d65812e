#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Core::UI {

// A control that reports the press and the release of a pointer on its area (a click needs
// no release over it). Needs a hit target on its node or below it.
class PressedButton : public Engine::UI::Component,
                      public Engine::UI::IPointerDownHandler,
                      public Engine::UI::IPointerUpHandler {
public:
    using Component::Component;

    void OnPointerDown(Engine::UI::PointerEventData&) override { Down.Raise(); }
    void OnPointerUp(Engine::UI::PointerEventData&) override { Up.Raise(); }

    Engine::Event<> Up;
    Engine::Event<> Down;
};

}  // namespace Core::UI
