#pragma once

// The hint button of the game screen: the number of hints left on a badge, or, with none left,
// a badge that offers more; and the pulse that reminds a player who has found nothing for a
// while that hints exist.
//
// The pulse: every RefreshHint() restarts a wait of BounceTime seconds of frame time; when it
// runs out the button pulses between scale 1 and Size, Duration seconds each way, for as long
// as the level lasts or until the next RefreshHint(). A pulse stopped by RefreshHint() leaves
// the button at the scale it had, until the next pulse starts from 1.

#include <functional>

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Button;
class Node;
class Text;
}  // namespace Engine::UI

namespace GameScripts::UI::HUD {

class HintButton final : public Engine::UI::Component {
public:
    struct Parts {
        Engine::UI::Button* button = nullptr;
        Engine::UI::Text* hintsCount = nullptr;       // the number of hints left
        Engine::UI::Node* hintsAdsImage = nullptr;    // shown when no hint is left
        Engine::UI::Node* hintsCountImage = nullptr;  // shown when hints are left
    };

    HintButton(Engine::UI::Node& node, Parts parts);

    // The pulse's scale changes in steps of this much.
    static constexpr float PulseStep = 0.01f;

    // Scale at the top of a pulse, and seconds of one half of it.
    float Size = 1.15f;
    float Duration = 0.5f;

    Engine::UI::Button& Button() const { return *_parts.button; }
    const Parts& GetParts() const { return _parts; }

    // Shows `hints` on the badge, or the get-more badge at 0.
    void UpdateHintButton(int hints);

    // Seconds without a find before the pulse; read at every restart of the wait.
    void SetBounceTime(float seconds) { _bounceTime = seconds; }
    // How many differences the level has found; no pulse starts past 4.
    void SetDifferentCount(std::function<int()> differentCount) {
        _differentCount = std::move(differentCount);
    }

    // Restarts the wait and stops a running pulse where it is.
    void RefreshHint();
    // Starts the wait.
    void StartHintBouncer();
    // The wait is over: back to scale 1 and, unless the level is all but done, pulse.
    void BounceHint();
    // Stops the wait and the pulse (without finishing it) and puts the button back to scale 1.
    void StopBouncing();

    bool Waiting() const { return _waiting; }
    bool Bouncing() const { return _bounceTween.IsActive(); }

protected:
    void Update(float deltaTime) override;

private:
    void KillBounceTween();

    Parts _parts;
    float _bounceTime = 0;
    std::function<int()> _differentCount;
    bool _waiting = false;  // the bounce wait is running
    float _waitLeft = 0;    // seconds left of it
    float _pulseScale = 1;  // the pulse's own value, before the steps
    Engine::UI::Tween _bounceTween;
};

}  // namespace GameScripts::UI::HUD
