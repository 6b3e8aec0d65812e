/*
 * Shows the hint count and drives the reminder pulse with a frame-time wait followed by an endless
 * tween. Update counts `_waitLeft` down and calls BounceHint once, after which nothing waits until
 * RefreshHint or StartHintBouncer is called again. RefreshHint and StopBouncing both end a pulse,
 * but StopBouncing also resets the scale and leaves no wait running.
 */
#include "game/ui/hud/HintButton.h"

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"

namespace GameScripts::UI::HUD {

HintButton::HintButton(Engine::UI::Node& node, Parts parts) : Component(node), _parts(parts) {}

void HintButton::UpdateHintButton(int hints) {
    if (_parts.hintsCount) _parts.hintsCount->SetText(std::to_string(hints));
    if (_parts.hintsAdsImage) _parts.hintsAdsImage->SetActive(hints == 0);
    if (_parts.hintsCountImage) _parts.hintsCountImage->SetActive(hints != 0);
}

void HintButton::RefreshHint() {
    _waiting = false;
    StartHintBouncer();
    KillBounceTween();
}

void HintButton::StartHintBouncer() {
    _waiting = true;
    // The duration is copied here, so a later SetBounceTime does not alter a wait in progress.
    _waitLeft = _bounceTime;
}

void HintButton::Update(float deltaTime) {
    if (!_waiting) return;
    _waitLeft -= deltaTime;
    if (_waitLeft > 0) return;
    _waiting = false;
    BounceHint();
}

void HintButton::BounceHint() {
    KillBounceTween();
    Engine::UI::RectTransform& transform = GetNode().Transform();
    transform.SetLocalScale({1, 1, 1});
    // At 5 or more finds the button rests at scale 1. Without a count function the pulse is not
    // held back.
    if (_differentCount && _differentCount() > 4) return;
    // The scale moves in steps of PulseStep, so the few sizes the button takes are drawn once
    // and then come from the renderer's sprite cache instead of being drawn again every frame.
    _pulseScale = 1;
    _bounceTween = Engine::UI::Tweens::To(
        [this] { return _pulseScale; },
        [this, &transform](float scale) {
            _pulseScale = scale;
            // Rounds the distance from 1 to whole steps: 1.0537 is 5.37 steps, so 5, and the
            // button is drawn at 1.05. `_pulseScale` keeps the exact value for the tween to read
            // back.
            const float stepped = 1 + std::round((scale - 1) / PulseStep) * PulseStep;
            transform.SetLocalScale({stepped, stepped, stepped});
        },
        Size, Duration);
    _bounceTween.SetLink(GetNode());
    _bounceTween.SetLoops(-1, Engine::UI::LoopType::Yoyo);
}

void HintButton::StopBouncing() {
    _waiting = false;
    KillBounceTween();
    GetNode().Transform().SetLocalScale({1, 1, 1});
}

void HintButton::KillBounceTween() {
    _bounceTween.Kill();
    _bounceTween = {};
}

}  // namespace GameScripts::UI::HUD
