#pragma once

// The countdown on the game screen: minutes and seconds left ("01:15" for 75.9 s), and the
// low-time warning the first time it shows 10 s or less: the label turns pure red, the clock
// ticks and, when vibration is on, the phone gives its warning pulse. The warning is given
// once until Reset().
//
// The label changes only when the shown text changes, so a running countdown costs nothing
// between whole seconds; it ticks (its new digits are drawn into the texture it has), so a
// new second renders no new label either.

#include "engine/ui/Color.h"
#include "engine/ui/Component.h"

namespace Engine {
class IHaptics;
class IKeyValueStore;
}  // namespace Engine

namespace Engine::UI {
class Text;
}

namespace GameScripts::UI::HUD {

class CountdownLabel final : public Engine::UI::Component {
public:
    static constexpr float WarningSeconds = 10.0f;
    static constexpr Engine::UI::Color WarningColor{1, 0, 0, 1};

    // `label` shows the time; the vibration flag is read from `store`.
    CountdownLabel(Engine::UI::Node& node, Engine::UI::Text& label, Engine::IKeyValueStore& store,
                   Engine::IHaptics& haptics);

    // Shows `timer` seconds, after giving the warning if it is due.
    void UpdateTimer(float timer);
    // Gives the low-time warning when `timer` is at most 10 s and it was not given yet.
    void NotifyEndTime(float timer);
    // Clears the warning and paints the label `color`.
    void Reset(Engine::UI::Color color);

    bool Warned() const { return _timeNotify; }
    Engine::UI::Text& Label() const { return _label; }

    // "MM:SS" of `timer` truncated to whole seconds; minutes grow past two digits when needed.
    static void Format(float timer, char (&out)[16], int& length);

private:
    Engine::UI::Text& _label;
    Engine::IKeyValueStore& _store;
    Engine::IHaptics& _haptics;
    bool _timeNotify = false;
    long long _shownSeconds = -1;  // the whole seconds on the label; -1: nothing shown yet
};

}  // namespace GameScripts::UI::HUD
