/*
 * Plays named clips on a node, one at a time. SetTrigger turns an id into a state name, Play turns
 * the name into a state, and Enter stops the old clip and starts the new one. Enter raises a play
 * counter at each start and hands its value to the end handler, which stays silent once the
 * counter has moved on.
 */
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Node.h"

namespace Engine::UI {

Animator::~Animator() {
    // The clip's end handler captures this, so the clip must not outlive the animator.
    _playing.Kill();
}

void Animator::AddState(std::string name, Clip clip, std::function<void()> onEnd) {
    for (State& s : _states) {
        if (s.name == name) {
            s.clip = std::move(clip);
            s.onEnd = std::move(onEnd);
            return;
        }
    }
    _states.push_back({std::move(name), std::move(clip), std::move(onEnd)});
}

void Animator::AddTrigger(std::string_view triggerName, std::string stateName) {
    const int id = StringToHash(triggerName);
    for (Trigger& t : _triggers) {
        if (t.id == id) {
            // Only the name is stored and it is looked up when the trigger fires, so a trigger may
            // be declared before its state.
            t.state = std::move(stateName);
            return;
        }
    }
    _triggers.push_back({id, std::move(stateName)});
}

void Animator::SetTrigger(int triggerId) {
    const auto trigger = std::find_if(_triggers.begin(), _triggers.end(),
                                      [&](const Trigger& t) { return t.id == triggerId; });
    if (trigger == _triggers.end()) {
        Log::Warning("Animator on '{}' has no trigger with id {}; add it with AddTrigger.",
                     GetNode().Name(), triggerId);
        return;
    }
    Play(trigger->state);
}

void Animator::Play(std::string_view stateName) {
    const auto state = std::find_if(_states.begin(), _states.end(),
                                    [&](const State& s) { return s.name == stateName; });
    if (state == _states.end()) {
        Log::Warning("Animator on '{}' has no state '{}'; add it with AddState.", GetNode().Name(),
                     stateName);
        return;
    }
    Enter(*state);
}

void Animator::Enter(const State& state) {
    _playing.Kill();
    _playing = Tween{};
    _current = state.name;
    // The first play gets 1; if a second raises the counter to 2, the first one's handler compares
    // 1 with 2 and returns.
    const std::uint64_t play = ++_playCount;
    // Copies: the state list may change (AddState) before the clip ends.
    auto finish = [this, play, name = state.name, onEnd = state.onEnd] {
        if (play != _playCount) return;  // a newer state took over
        // The callback may start another state; ClipEnded still reports the captured name, not
        // _current.
        if (onEnd) onEnd();
        ClipEnded.Raise(name);
    };
    Tween clip = state.clip ? state.clip(GetNode()) : Tween{};
    if (!clip.IsActive()) {
        // A pose, or a clip that made no tween: it ends at once.
        finish();
        return;
    }
    clip.SetLink(GetNode());
    clip.OnComplete(std::move(finish));
    _playing = clip;
}

}  // namespace Engine::UI
