#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ScopedCurrent.h"

namespace Engine {
class FrameLoop;
}

namespace Engine::UI {

class Node;
class TweenCore;

// Owns and advances every running tween, once per frame in the FrameLoop's Tweens phase.
// Tweens are created through Tweens::* on the current runner (set with ScopedTweenRunner by
// the composition root or a test). A tween linked to a node dies when the node is deleted.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner* Current();
    static void SetCurrent(TweenRunner* runner);

    // Advances in `loop`'s Tweens phase until Detach() or destruction.
    void Attach(FrameLoop& loop);
    void Detach();

    // Moves every running tween by `deltaTime` seconds.
    void Update(float deltaTime);

    // Kills every tween linked to `node` (no callbacks); `complete` completes them instead.
    int Kill(const Node& node, bool complete = false);
    void KillAll();
    std::size_t ActiveCount() const;

    // Used by Tweens::*: starts playing a newly made tween.
    void Add(std::shared_ptr<TweenCore> tween);

private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::vector<std::shared_ptr<TweenCore>> _added;  // made during Update, start next frame
    bool _updating = false;
    FrameLoop* _loop = nullptr;
    Event<float>::Token _token = 0;
};

// Sets the current tween runner for a scope (a class of its own, so it can be declared ahead).
class ScopedTweenRunner : public ScopedCurrent<TweenRunner> {
public:
    using ScopedCurrent::ScopedCurrent;
};

}  // namespace Engine::UI
