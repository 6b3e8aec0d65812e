/*
 * Shows a wrong tap in two parts that run side by side: a flash of the timer and waves at the
 * tapped point. Start connects the level view's wrong-tap event to Play, which launches both. Only
 * the flash is tracked, in _sequence, and its end hides the node the waves sit on. The flash lasts
 * twice _duration and the waves last _duration, so the waves have run out by then.
 */
#include "game/ErrorAnimator.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/levels/LevelView.h"

namespace GameScripts {

namespace Tweens = Engine::UI::Tweens;
using Engine::UI::Color;

ErrorAnimator::ErrorAnimator(Engine::UI::Node& node, Engine::UI::CanvasGroup& timer,
                             Levels::LevelView& levelView, Engine::UI::Image& backWave,
                             Engine::UI::Image& frontWave, Engine::UI::Image& frame, float duration)
    : Component(node),
      _timer(timer),
      _levelView(levelView),
      _backWave(backWave),
      _frontWave(frontWave),
      _frame(frame),
      _duration(duration) {}

void ErrorAnimator::Start() {
    ForLife().On(_levelView.WrongPlaceClicked, this, &ErrorAnimator::Play);
}

void ErrorAnimator::OnDestroy() {
    // The end callback of the sequence holds this, so the sequence must not outlive the component.
    _sequence.Kill();
}

void ErrorAnimator::Play(Engine::UI::Vector2 position) {
    TimerAnimation();
    const Engine::UI::Camera camera;
    const Engine::UI::Vector3 world = camera.ScreenToWorldPoint({position.x, position.y, 0});
    // Only x and y come from the conversion; the depth is fixed at 10.
    ErrorTapAnimation({world.x, world.y, 10});
    // Must follow TimerAnimation: completing an old flash there switches the node off, which would
    // hide the new effect.
    GetNode().SetActive(true);
}

void ErrorAnimator::TimerAnimation() {
    // Finishing the running flash runs its end (the effect hides, the handle clears).
    if (_sequence.IsActive()) _sequence.Complete();

    const float half = _duration / 2;
    Engine::UI::RectTransform& timer = _timer.Transform();
    // Assigned only after the old flash has completed, because its end callback resets _sequence
    // and would drop the new handle.
    _sequence = Tweens::NewSequence();
    // Joined tweens share a step, so there are four steps of half each. With a duration of 1: fade
    // in and grow until 0.5, shrink until 1, hold until 1.5, fade out until 2.
    _sequence.Append(Tweens::Fade(_timer, 1.0f, half))
        .Join(Tweens::Scale(timer, 1.25f, half))
        .Append(Tweens::Scale(timer, 1.0f, half))
        .Append(Tweens::Scale(timer, 1.0f, half))  // holds the flash at full size
        .Append(Tweens::Fade(_timer, 0.0f, half));
    _sequence.OnComplete([this] {
        GetNode().SetActive(false);
        _sequence = {};
    });
}

void ErrorAnimator::Pulse(Engine::UI::Image& graphic) {
    const float half = _duration / 2;
    // The second tween is created when the first ends, so the graphic is captured by reference and
    // must still exist then.
    Tweens::ColorTo(graphic, Color::White(), half).OnComplete([&graphic, half] {
        Tweens::ColorTo(graphic, Color::Clear(), half);
    });
}

void ErrorAnimator::ErrorTapAnimation(Engine::UI::Vector3 position) {
    Transform().SetPosition(position);
    Pulse(_backWave);
    Pulse(_frontWave);
    Pulse(_frame);

    const float half = _duration / 2;
    // Back to nothing first, so a tap during an earlier wave grows from zero and not from the size
    // reached so far.
    _backWave.Transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(_backWave.Transform(), 1.0f, half);

    Engine::UI::RectTransform& front = _frontWave.Transform();
    front.SetLocalScale({0, 0, 0});
    Tweens::Scale(front, 1.0f, half).OnComplete([&front, half] {
        Tweens::Scale(front, 1.2f, half);
    });
}

}  // namespace GameScripts
