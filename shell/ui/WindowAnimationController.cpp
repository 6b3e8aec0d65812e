/*
 * Turns Animator triggers into tasks that callers can await. Play stores a fresh task source and
 * fires the trigger; the clip's end callback reaches OnAnimationComplete, which completes that
 * source. Only one source is held at a time, so starting an animation cancels the task of an
 * unfinished one. UsePopAnimation registers clips that make this callback.
 */
#include "shell/ui/WindowAnimationController.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

namespace Core::UI {

using Engine::UI::Animator;
using Engine::UI::Ease;
using Engine::UI::Node;
using Engine::UI::Tween;
namespace Tweens = Engine::UI::Tweens;

WindowAnimationController::WindowAnimationController(Node& node)
    : Component(node), _animator(node.GetComponent<Animator>()) {
    if (!_animator) {
        Engine::Log::Error(
            "WindowAnimationController on '{}' finds no Animator on its node; add the Animator "
            "first. Its window opens and closes without animation.",
            node.Name());
    }
}

WindowAnimationController::~WindowAnimationController() {
    // Releases a caller still waiting when the window goes away in mid-animation.
    if (_animationTaskSource) _animationTaskSource->TrySetCanceled();
}

Engine::Task<> WindowAnimationController::OpenAnimation() {
    return Play(_open);
}

Engine::Task<> WindowAnimationController::CloseAnimation() {
    return Play(_close);
}

Engine::Task<> WindowAnimationController::Play(int trigger) {
    // The new source goes in before the trigger fires, so a clip that ends at once completes
    // this animation and not the one it replaces.
    std::optional<Engine::TaskCompletionSource<>> replaced = std::move(_animationTaskSource);
    _animationTaskSource.emplace();
    Engine::Task<> task = _animationTaskSource->GetTask();
    if (replaced) replaced->TrySetCanceled();
    if (_animator) {
        _animator->SetTrigger(trigger);
    } else {
        // With no Animator there is no clip to report an end, so the task is completed here;
        // otherwise the caller would wait for ever.
        OnAnimationComplete();
    }
    return task;
}

void WindowAnimationController::OnAnimationComplete() {
    if (_animationTaskSource) _animationTaskSource->TrySetResult();
}

// The clips keep references to the panel's transform and to `fade`, and their end callbacks keep
// `this`, so all three must outlive the states.
void WindowAnimationController::UsePopAnimation(Node& panel, Engine::UI::CanvasGroup& fade) {
    if (!_animator) return;
    Engine::UI::RectTransform& transform = panel.Transform();
    _animator->AddState(
        "Open",
        [&transform, &fade](Node&) -> Tween {
            // From the closed pose, unless a close cut short left the panel half faded: then
            // from where it is.
            if (fade.Alpha() <= 0 || fade.Alpha() >= 1) {
                // A close cut short at alpha 0.4 skips this reset and keeps its scale as well; a
                // panel at full alpha is reset, so it does not pop in already visible.
                fade.SetAlpha(0);
                transform.SetLocalScale({0.85f, 0.85f, 1});
            }
            auto sequence = Tweens::NewSequence();
            sequence.Append(Tweens::Scale(transform, 1.0f, PopInSeconds).SetEase(Ease::OutBack));
            // The fade takes 0.6 of 0.28 seconds, about 0.17, so the panel is opaque before the
            // overshoot settles.
            sequence.Join(Tweens::Fade(fade, 1.0f, PopInSeconds * 0.6f));
            return sequence;
        },
        [this] { OnAnimationComplete(); });
    _animator->AddState(
        "Close",
        [&transform, &fade](Node&) -> Tween {
            auto sequence = Tweens::NewSequence();
            sequence.Append(Tweens::Scale(transform, 0.9f, PopOutSeconds).SetEase(Ease::InQuad));
            // Ending at alpha 0 makes the next open reset the pose, taking the scale from 0.9 to
            // 0.85.
            sequence.Join(Tweens::Fade(fade, 0.0f, PopOutSeconds));
            return sequence;
        },
        [this] { OnAnimationComplete(); });
    // These trigger names must match the strings hashed into `_open` and `_close`.
    _animator->AddTrigger("Open", "Open");
    _animator->AddTrigger("Close", "Close");
}

}  // namespace Core::UI
