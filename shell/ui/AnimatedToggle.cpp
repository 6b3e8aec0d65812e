/*
 * Holds the switch's value and turns each change into an Animator trigger. Clicks and code both go
 * through Set, which stores the value, raises the event if asked and then picks a transition or a
 * snap. AddSlidingKnobStates supplies the states behind those triggers and has to run before the
 * switch is constructed, because the constructor fires one at once.
 */
#include "shell/ui/AnimatedToggle.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

namespace Core::UI {

using Engine::UI::Node;
using Engine::UI::Tween;
namespace Tweens = Engine::UI::Tweens;

AnimatedToggle::AnimatedToggle(Node& node, bool isOn, bool interactable)
    : Component(node),
      _toggleAnimator(node.GetComponent<Engine::UI::Animator>()),
      _interactable(interactable),
      _isOn(isOn) {
    if (!_toggleAnimator) {
        Engine::Log::Error(
            "AnimatedToggle on '{}' finds no Animator on its node; add the Animator with its "
            "states first. The switch works but does not move.",
            node.Name());
    }
    SetAnimationTrigger(_isOn ? Active : Inactive);
}

void AnimatedToggle::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    InteractableChanged.Raise(_interactable);
}

void AnimatedToggle::Set(bool value, bool withCallback) {
    if (value == _isOn) return;
    // Stored before the event, so handlers read the new value from IsOn and setting that same
    // value again stops at the check above. If a handler turns a switch just set to true back to
    // false, the nested call fires Deactivating, and this outer call then fires Deactivating too,
    // not Activating.
    _isOn = value;
    if (withCallback) {
        ToggleValueChanged.Raise(value);
        // A handler may have set the switch again: animate to what it holds now.
        SetAnimationTrigger(_isOn ? Activating : Deactivating);
    } else {
        SetAnimationTrigger(value ? Active : Inactive);
    }
}

void AnimatedToggle::SetAnimationTrigger(int triggerId) {
    if (_toggleAnimator) _toggleAnimator->SetTrigger(triggerId);
}

void AnimatedToggle::OnPointerClick(Engine::UI::PointerEventData&) {
    // Blocks clicks only; code can still change the value through Set.
    if (!_interactable) return;
    Set(!_isOn, true);
}

void AnimatedToggle::AddSlidingKnobStates(Engine::UI::Animator& animator,
                                          Engine::UI::Graphic& track,
                                          Engine::UI::RectTransform& knob, const SlideLook& look) {
    // The states hold references to the track and knob, so both must outlive them; positions and
    // colours are copied from the look.
    auto pose = [&track, &knob](Engine::UI::Vector2 position, Engine::UI::Color color) {
        return [&track, &knob, position, color](Node&) -> Tween {
            knob.SetAnchoredPosition(position);
            track.SetColor(color);
            return {};
        };
    };
    auto slide = [&track, &knob, seconds = look.seconds](Engine::UI::Vector2 position,
                                                         Engine::UI::Color color) {
        return [&track, &knob, position, color, seconds](Node&) -> Tween {
            // Knob and tint share one duration, so they finish together.
            auto sequence = Tweens::NewSequence();
            sequence.Append(Tweens::AnchorPos(knob, position, seconds));
            sequence.Join(Tweens::ColorTo(track, color, seconds));
            return sequence;
        };
    };
    animator.AddState("Active", pose(look.onPosition, look.onColor));
    animator.AddState("Inactive", pose(look.offPosition, look.offColor));
    animator.AddState("Activating", slide(look.onPosition, look.onColor));
    animator.AddState("Deactivating", slide(look.offPosition, look.offColor));
    // Triggers carry the state names, matching the hashed constants that SetAnimationTrigger
    // receives.
    for (const char* name : {"Active", "Inactive", "Activating", "Deactivating"}) {
        animator.AddTrigger(name, name);
    }
}

}  // namespace Core::UI
