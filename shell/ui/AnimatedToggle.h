#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Color.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Graphic;
class RectTransform;
}  // namespace Engine::UI

namespace Core::UI {

// An on/off switch that animates through the Animator on its own node: "Active" and
// "Inactive" put it straight into a state, "Activating" and "Deactivating" play the change.
// A click (when interactable) flips it, raises ToggleValueChanged and animates; a
// SetValueWithoutNotification snaps it silently. Needs a hit target on its node (the track).
class AnimatedToggle : public Engine::UI::Component, public Engine::UI::IPointerClickHandler {
public:
    static constexpr int Active = Engine::UI::Animator::StringToHash("Active");
    static constexpr int Inactive = Engine::UI::Animator::StringToHash("Inactive");
    static constexpr int Activating = Engine::UI::Animator::StringToHash("Activating");
    static constexpr int Deactivating = Engine::UI::Animator::StringToHash("Deactivating");

    // The editor values. The Animator must be on the node, with its states, before this is
    // added: the switch shows `isOn` at once, without a transition.
    explicit AnimatedToggle(Engine::UI::Node& node, bool isOn = true, bool interactable = true);

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    void SetValueWithoutNotification(bool isOn) { Set(isOn, false); }
    // Nothing when `value` is the current value. With `withCallback` raises ToggleValueChanged,
    // then plays the transition to whatever the value is after the handlers ran; without it
    // snaps to the state.
    void Set(bool value, bool withCallback);
    void SetAnimationTrigger(int triggerId);

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

    Engine::Event<bool> ToggleValueChanged;
    Engine::Event<bool> InteractableChanged;

    // The standard look: a knob that slides along a track between `offPosition` and
    // `onPosition` (anchored positions) while the track's tint goes between the two colours.
    struct SlideLook {
        Engine::UI::Vector2 offPosition;
        Engine::UI::Vector2 onPosition;
        Engine::UI::Color offColor;
        Engine::UI::Color onColor;
        float seconds = 0.16f;
    };
    static void AddSlidingKnobStates(Engine::UI::Animator& animator, Engine::UI::Graphic& track,
                                     Engine::UI::RectTransform& knob, const SlideLook& look);

private:
    Engine::UI::Animator* _toggleAnimator = nullptr;
    bool _interactable = true;
    bool _isOn = true;
};

}  // namespace Core::UI
