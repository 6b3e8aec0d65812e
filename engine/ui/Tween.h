#pragma once

#include <functional>
#include <memory>

#include "engine/ui/Ease.h"

namespace Engine::UI {

class Node;
class TweenCore;

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // loops alternate forward and backward: 2 loops go there and back
};

// A handle to a running value animation (or a sequence of them). Handles are cheap to copy;
// an empty handle, or one whose tween has ended, ignores every call.
//
// Timing: a tween moves in the frame's Tweens phase by the frame's delta time, starting with
// the frame in which it was created (one made inside a tween callback starts on the next).
// Its start value is read when it first moves (for a step of a sequence: when the step
// starts), so a sequence of "scale to 1.25, then scale to 1" works from where each step begins.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // Settings: call right after creation, before the tween first moves.
    Tween& SetEase(Ease ease);
    // `loops` plays in all; -1 loops for ever. A sequence step cannot loop for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Runs when the tween ends by itself or through Complete(); several run in order.
    Tween& OnComplete(std::function<void()> callback);
    // Kills the tween when `node` is deleted. The component shortcuts link themselves.
    Tween& SetLink(const Node& node);

    // Jumps to the end values and runs the completion callbacks (an endless tween ends at
    // the end of a forward loop). Ignored for a step inside a sequence.
    void Complete();
    // Stops where it is; no callbacks. Ignored for a step inside a sequence.
    void Kill();

    // Created and not yet completed or killed.
    bool IsActive() const;
    // Seconds of one loop (without the delay).
    float Duration() const;
    // Seconds played since the tween started, delay included.
    float Elapsed() const;
    int Loops() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) { return a._core == b._core; }

protected:
    friend class Sequence;
    std::shared_ptr<TweenCore> _core;
};

// Tweens played one after another (Append) or together (Join). The sequence's duration is
// the end of its last step; its ease (linear by default) and loops apply to the whole.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

    // Starts `step` after everything added before it has ended.
    Sequence& Append(Tween step);
    // Starts `step` together with the last appended step.
    Sequence& Join(Tween step);
    // Starts `step` at `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, Tween step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
};

}  // namespace Engine::UI
