#pragma once

// The tween system's own state behind a Tween handle; not for game code.

#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {

class TweenCore {
public:
    enum class State { Playing, Completed, Killed };

    virtual ~TweenCore() = default;

    bool LinkAlive() const { return !linked || !link.expired(); }
    bool Endless() const { return loops < 0; }
    // Delay plus every loop; infinite for an endless tween.
    float FullDuration() const {
        return Endless() ? std::numeric_limits<float>::infinity()
                         : delay + duration * static_cast<float>(loops);
    }

    // Moves to `time` seconds from the start (delay included; below 0: not started yet),
    // applying the values and running the completion callbacks when the end is reached.
    void Goto(float time);
    // Jumps to the end (an endless tween: the end of a forward loop) and completes.
    void CompleteNow();

    State state = State::Playing;
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::vector<std::function<void()>> onComplete;
    bool linked = false;
    std::weak_ptr<const void> link;
    bool nested = false;  // a step of a sequence: the sequence moves it
    float position = 0;

protected:
    // Reads the start values; runs when the tween first moves.
    virtual void Startup() {}
    // Applies the state at `loopTime` seconds into a loop (0..duration, already mirrored
    // for a backward yoyo loop).
    virtual void Render(float loopTime) = 0;

private:
    bool _startedUp = false;
    bool _completeFired = false;
    long long _loopIndex = -1;
};

template <class T>
class Tweener final : public TweenCore {
public:
    Tweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _to(end) {}

protected:
    void Startup() override { _from = _getter(); }
    void Render(float loopTime) override {
        const float progress = duration > 0 ? loopTime / duration : 1.0f;
        const float eased = EaseValue(ease, progress);
        _setter(Lerp(_from, _to, eased));
    }

private:
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (std::is_arithmetic_v<T>) {
            return a + (b - a) * t;
        } else {
            return T::Lerp(a, b, t);
        }
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _from{};
    T _to{};
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    void Add(float start, std::shared_ptr<TweenCore> step, bool isAppend);
    void AddInterval(float seconds) { SetEnd(_end + seconds); }
    float End() const { return _end; }
    float LastAppendStart() const { return _lastAppendStart; }

protected:
    void Render(float loopTime) override;

private:
    struct Step {
        float start;
        std::shared_ptr<TweenCore> tween;
    };
    void SetEnd(float end) {
        _end = end;
        duration = end;
    }

    std::vector<Step> _steps;  // by start time, then insertion
    float _end = 0;
    float _lastAppendStart = 0;
    float _lastTime = -1;
};

// A step that only runs its callbacks (AppendCallback, DelayedCall).
class CallbackCore final : public TweenCore {
protected:
    void Render(float) override {}
};

}  // namespace Engine::UI
