#pragma once

#include <optional>

#include "engine/core/Task.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Component.h"

namespace Engine::UI {
class CanvasGroup;
class Node;
}  // namespace Engine::UI

namespace Core::UI {

// Plays a pop-up window's open and close animations on the Animator of its own node and
// reports their end as a task. The Animator's "Open" and "Close" clips must call
// OnAnimationComplete() when they end (UsePopAnimation sets up such clips). A new animation
// replaces the pending one: the replaced task is cancelled, so nothing waits on it for ever.
class WindowAnimationController : public Engine::UI::Component {
public:
    static constexpr int _open = Engine::UI::Animator::StringToHash("Open");
    static constexpr int _close = Engine::UI::Animator::StringToHash("Close");

    // Seconds of the standard pop-in and pop-out.
    static constexpr float PopInSeconds = 0.28f;
    static constexpr float PopOutSeconds = 0.18f;

    // Needs an Animator on the same node (added first); without one the animations end at once
    // and an error is logged.
    explicit WindowAnimationController(Engine::UI::Node& node);
    ~WindowAnimationController() override;

    Engine::Task<> OpenAnimation();
    Engine::Task<> CloseAnimation();
    // Completes the animation in progress; a repeated call does nothing.
    void OnAnimationComplete();

    // Gives the Animator the standard clips: `panel` pops in (scale from 0.85 with a small
    // overshoot) while `fade` goes from transparent to opaque, and pops out (scale to 0.9,
    // fade to transparent). Each clip starts from where the panel is, so an animation cut
    // short by the other one continues smoothly, and each reports its end here.
    void UsePopAnimation(Engine::UI::Node& panel, Engine::UI::CanvasGroup& fade);

private:
    Engine::Task<> Play(int trigger);

    Engine::UI::Animator* _animator = nullptr;
    std::optional<Engine::TaskCompletionSource<>> _animationTaskSource;
};

}  // namespace Core::UI
