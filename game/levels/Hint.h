#pragma once

// The hint highlight on one picture: each time the picture shows its hint object, the frame
// fades in and grows in with a slight overshoot. The first difference found afterwards
// (whichever it is) hides it again.

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Image;
}

namespace GameScripts::Levels {

class LevelView;

class Hint final : public Engine::UI::Component {
public:
    Hint(Engine::UI::Node& node, LevelView& levelView, Engine::UI::Image& frame, float duration);

    // Ends the highlight: stops listening for finds and hides the hint object.
    void Hide();

    Engine::UI::Image& Frame() const { return _frame; }
    float Duration() const { return _duration; }

protected:
    void OnEnable() override;

private:
    LevelView& _levelView;
    Engine::UI::Image& _frame;
    float _duration;
    Engine::UI::Tween _fade;
    Engine::UI::Tween _grow;
};

}  // namespace GameScripts::Levels
