#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {

// An animation controller with named states that play on triggers.
//
// A state has a clip: a function that builds the state's tween on the animator's node each
// time the state plays (null: the state is a pose that ends at once). When the clip ends by
// itself the state's end callback runs, then ClipEnded is raised. A trigger starts its state
// at once and kills the clip that was playing (whose end callback does not run), so firing
// the same trigger twice restarts the clip and only the newest one reports its end.
// Trigger ids are hashes of their names; compute them once (a class-wide constant).
class Animator : public Component {
public:
    using Clip = std::function<Tween(Node&)>;

    using Component::Component;
    ~Animator() override;

    // The id of a trigger or state name (32-bit FNV-1a).
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return static_cast<int>(h);
    }

    // Declares a state; adding a state under an existing name replaces it.
    void AddState(std::string name, Clip clip, std::function<void()> onEnd = {});
    // Fires of `triggerName` play `stateName`.
    void AddTrigger(std::string_view triggerName, std::string stateName);

    // Plays the trigger's state; an unknown id is logged and ignored.
    void SetTrigger(int triggerId);
    // Plays a state by name; an unknown name is logged and ignored.
    void Play(std::string_view stateName);

    // The state last started (empty before any), and whether its clip is still running.
    const std::string& CurrentState() const { return _current; }
    bool IsPlaying() const { return _playing.IsActive(); }

    // Raised with the state's name after a clip ended by itself and its end callback ran.
    Event<const std::string&> ClipEnded;

private:
    struct State {
        std::string name;
        Clip clip;
        std::function<void()> onEnd;
    };
    struct Trigger {
        int id;
        std::string state;
    };

    void Enter(const State& state);

    std::vector<State> _states;
    std::vector<Trigger> _triggers;
    std::string _current;
    Tween _playing;
    std::uint64_t _playCount = 0;  // tells a stale clip's end from the current one's
};

}  // namespace Engine::UI
