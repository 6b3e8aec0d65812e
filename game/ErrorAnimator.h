#pragma once

// The wrong-tap effect: waves at the tapped point, and a flash of the timer display that
// tells the player time was taken off. A wrong tap during a flash finishes the old flash at
// once and starts a new one; the waves of the earlier tap are left to run out.

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
}  // namespace Engine::UI

namespace GameScripts {

namespace Levels {
class LevelView;
}

class ErrorAnimator final : public Engine::UI::Component {
public:
    // Sits on the effect's own node, which the waves are children of. `timer` is the timer
    // flash: its opacity and its node's scale are animated. Every step takes `duration` / 2.
    ErrorAnimator(Engine::UI::Node& node, Engine::UI::CanvasGroup& timer,
                  Levels::LevelView& levelView, Engine::UI::Image& backWave,
                  Engine::UI::Image& frontWave, Engine::UI::Image& frame, float duration);

    // `position` is the tap's screen position in pixels.
    void Play(Engine::UI::Vector2 position);
    void TimerAnimation();
    // `position` is a world point.
    void ErrorTapAnimation(Engine::UI::Vector3 position);

    bool Flashing() const { return _sequence.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Pulse(Engine::UI::Image& graphic);

    Engine::UI::CanvasGroup& _timer;
    Levels::LevelView& _levelView;
    Engine::UI::Image& _backWave;
    Engine::UI::Image& _frontWave;
    Engine::UI::Image& _frame;
    float _duration;
    Engine::UI::Sequence _sequence;
};

}  // namespace GameScripts
