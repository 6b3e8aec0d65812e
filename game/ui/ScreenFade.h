#pragma once

// A full screen's arrival: each time its content is shown it fades in over a few frames
// instead of cutting in hard. It fades the canvas group on its own node; taps reach the
// screen at once.

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace GameScripts::UI {

class ScreenFade final : public Engine::UI::Component {
public:
    static constexpr float Seconds = 0.2f;

    ScreenFade(Engine::UI::Node& node, Engine::UI::CanvasGroup& group);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::UI::CanvasGroup& _group;
    Engine::UI::Tween _fade;
};

}  // namespace GameScripts::UI
