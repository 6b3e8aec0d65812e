/*
 * Computes where a tween stands at a given time and applies it, for single tweens and for
 * sequences built of them. Goto turns a time into a loop and a time within that loop, then calls
 * Render; a sequence's Render calls Goto on its steps, so nesting repeats the same path. The
 * handle methods change settings on the shared core or end it. Steps marked nested are moved by
 * their sequence, which is why Complete and Kill refuse them.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Node.h"
#include "engine/ui/TweenCore.h"

namespace Engine::UI {

// ---- TweenCore

void TweenCore::Goto(float time) {
    if (state == State::Killed) return;
    if (!LinkAlive()) {
        state = State::Killed;
        return;
    }
    const float full = FullDuration();
    time = std::min(time, full);
    const float previous = position;
    position = time;
    if (time < delay) {
        // Rewound to before the start (a sequence beginning its next loop): back to the start
        // values, once; a step that is merely not reached yet leaves the value to the others.
        if (_startedUp && previous >= delay) Render(0);
        _completeFired = false;
        _loopIndex = -1;
        return;
    }
    // Startup is put off until the delay has passed and runs once, so later loops and rewinds
    // reuse the same start value.
    if (!_startedUp) {
        _startedUp = true;
        Startup();
    }
    const float active = time - delay;
    long long loopIndex = 0;
    float loopTime = duration;
    if (duration > 0) {
        // The end is handled apart because the division would name a loop that does not exist:
        // with duration 2 and 3 loops, time 6 gives floor(6 / 2) = 3 and loop time 0, which shows
        // the start value. Here it becomes loop 2 at time 2.
        if (!Endless() && time >= full) {
            loopIndex = loops - 1;
        } else {
            const double done = std::floor(static_cast<double>(active) / duration);
            loopIndex = static_cast<long long>(done);
            loopTime = static_cast<float>(active - done * duration);
        }
    }
    const bool yoyo = loopType == LoopType::Yoyo;
    if (loopIndex > _loopIndex && _loopIndex >= 0) {
        // Finish the loop just left, so its end values and callbacks of steps are not skipped.
        Render(yoyo && (_loopIndex % 2 == 1) ? 0 : duration);
    }
    _loopIndex = loopIndex;
    // Odd yoyo loops run backward: with duration 2, a point 0.5 seconds into loop 1 renders 1.5.
    if (yoyo && loopIndex % 2 == 1) loopTime = duration - loopTime;
    Render(loopTime);
    if (state == State::Killed) return;  // a callback of a step killed the whole
    if (!Endless() && time >= full) {
        // A sequence keeps calling Goto on steps that have already ended, clamped to their full
        // time; the flag lets the callbacks run once until the time drops back below the end.
        if (_completeFired) return;
        _completeFired = true;
        const auto callbacks = onComplete;  // a callback may add more; they run next time
        for (const auto& callback : callbacks) {
            if (callback) callback();
        }
    } else {
        _completeFired = false;
    }
}

void TweenCore::CompleteNow() {
    // FullDuration is infinite until the loop count is finite. The end is then that of loop 0,
    // which plays forward for yoyo too.
    if (Endless()) loops = 1;
    Goto(FullDuration());
}

// ---- SequenceCore

void SequenceCore::Add(float start, std::shared_ptr<TweenCore> step, bool isAppend) {
    step->nested = true;
    if (step->Endless()) {
        Log::Warning("An endless tween cannot be a step of a sequence; it plays once there.");
        step->loops = 1;
    }
    // Read once, when the step is added: changing the step's delay or loops afterwards does not
    // move the sequence's end.
    const float end = start + step->FullDuration();
    // A step goes after those with an equal start: adding start 1 to starts 0, 1, 2 puts it at
    // index 2.
    auto at = std::upper_bound(_steps.begin(), _steps.end(), start,
                               [](float s, const Step& x) { return s < x.start; });
    _steps.insert(at, Step{start, std::move(step)});
    if (isAppend) _lastAppendStart = start;
    SetEnd(std::max(_end, end));
}

void SequenceCore::Render(float loopTime) {
    const float t = duration > 0 ? EaseValue(ease, loopTime / duration) * duration : loopTime;
    // Forward in start order, backward in reverse, so steps on the same value hand over
    // from one to the next.
    if (t >= _lastTime) {
        for (std::size_t i = 0; i < _steps.size() && state != State::Killed; ++i) {
            _steps[i].tween->Goto(t - _steps[i].start);
        }
    } else {
        for (std::size_t i = _steps.size(); i-- > 0 && state != State::Killed;) {
            // A step starting after t gets a time below 0, which makes Goto restore its start
            // value if it had been reached and rearm its callbacks for the next pass.
            _steps[i].tween->Goto(t - _steps[i].start);
        }
    }
    _lastTime = t;
}

// ---- Tween handle

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!_core) return *this;
    if (loops == 0 || loops < -1) {
        Log::Warning("Tween loops must be at least 1, or -1 for endless; got {}, playing once.",
                     loops);
        loops = 1;
    }
    if (_core->nested && loops < 0) {
        Log::Warning("An endless tween cannot be a step of a sequence; it plays once there.");
        loops = 1;
    }
    _core->loops = loops;
    _core->loopType = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core && _core->state == TweenCore::State::Playing) {
        _core->onComplete.push_back(std::move(callback));
    }
    return *this;
}

Tween& Tween::SetLink(const Node& node) {
    if (_core) {
        // The flag tells a tween that was never linked from one whose node is gone, since an empty
        // weak pointer also counts as expired.
        _core->linked = true;
        _core->link = node.LifeToken();
    }
    return *this;
}

void Tween::Complete() {
    if (!_core || _core->state != TweenCore::State::Playing) return;
    if (_core->nested) {
        Log::Warning("Complete() on a step of a sequence does nothing; complete the sequence.");
        return;
    }
    // With the node gone the setter may refer to a deleted object, so the tween ends without
    // rendering or callbacks.
    if (!_core->LinkAlive()) {
        _core->state = TweenCore::State::Killed;
        return;
    }
    // Keep the core alive through callbacks that drop the last handle to it.
    const std::shared_ptr<TweenCore> core = _core;
    core->CompleteNow();
    // A callback may have killed the tween, and that state is kept.
    if (core->state == TweenCore::State::Playing) core->state = TweenCore::State::Completed;
}

void Tween::Kill() {
    if (!_core || _core->state != TweenCore::State::Playing) return;
    if (_core->nested) {
        Log::Warning("Kill() on a step of a sequence does nothing; kill the sequence.");
        return;
    }
    _core->state = TweenCore::State::Killed;
}

bool Tween::IsActive() const {
    return _core && _core->state == TweenCore::State::Playing;
}

float Tween::Duration() const {
    return _core ? _core->duration : 0.0f;
}

float Tween::Elapsed() const {
    return _core ? _core->position : 0.0f;
}

int Tween::Loops() const {
    return _core ? _core->loops : 0;
}

// ---- Sequence handle

namespace {

SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
    auto* sequence = dynamic_cast<SequenceCore*>(core.get());
    if (core && !sequence) Log::Error("A Sequence handle holds a plain tween; use NewSequence().");
    return sequence;
}

bool CanAdd(const std::shared_ptr<TweenCore>& sequence, const Tween& step,
            const std::shared_ptr<TweenCore>& stepCore) {
    if (!sequence || !stepCore) return false;
    if (stepCore == sequence || stepCore->nested) {
        Log::Error("A tween can be a step of one sequence only, and never of itself.");
        return false;
    }
    return step.IsActive();
}

}  // namespace

Sequence& Sequence::Append(Tween step) {
    if (SequenceCore* s = AsSequence(_core); s && CanAdd(_core, step, step._core)) {
        s->Add(s->End(), step._core, true);
    }
    return *this;
}

Sequence& Sequence::Join(Tween step) {
    if (SequenceCore* s = AsSequence(_core); s && CanAdd(_core, step, step._core)) {
        // After appending 1 second and then 0.5 seconds, End is 1.5 but the joined step starts at
        // 1.
        s->Add(s->LastAppendStart(), step._core, false);
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween step) {
    if (SequenceCore* s = AsSequence(_core); s && CanAdd(_core, step, step._core)) {
        s->Add(std::max(0.0f, seconds), step._core, false);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = AsSequence(_core)) s->AddInterval(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = AsSequence(_core)) {
        auto step = std::make_shared<CallbackCore>();
        step->onComplete.push_back(std::move(callback));
        // Passing false keeps LastAppendStart, so a Join after the callback still starts with the
        // last appended tween.
        s->Add(s->End(), std::move(step), false);
    }
    return *this;
}

}  // namespace Engine::UI
