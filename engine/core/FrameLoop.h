#pragma once

#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Scheduler.h"

namespace Engine {

// One frame of the game, in a fixed order:
//   Input → Update (the relay's OnUpdate subscribers) → Components (per-frame components)
//   → Tweens (tweens and frame routines) → posted work and expired delays → LateUpdate → Render
// Each phase is an event raised with the frame's delta time in seconds.
class FrameLoop {
public:
    explicit FrameLoop(Scheduler& scheduler) : _scheduler(scheduler) {}

    Event<float> Input;
    Event<float> Update;
    Event<float> Components;
    Event<float> Tweens;
    Event<float> LateUpdate;
    Event<float> Render;

    Scheduler& GetScheduler() { return _scheduler; }

    void RunFrame(float deltaTime) {
        _scheduler.BeginFrame(deltaTime);
        Input.Raise(deltaTime);
        Update.Raise(deltaTime);
        Components.Raise(deltaTime);
        Tweens.Raise(deltaTime);
        _scheduler.RunPostedWork();
        LateUpdate.Raise(deltaTime);
        Render.Raise(deltaTime);
    }

private:
    Scheduler& _scheduler;
};

// Drives frames on a ManualClock: each frame first moves the clock by dt, then runs the loop.
class FrameDriver {
public:
    static constexpr float DefaultDeltaTime = 1.0f / 60.0f;

    FrameDriver(ManualClock& clock, FrameLoop& loop) : _clock(clock), _loop(loop) {}

    void Advance(int frames, float deltaTime = DefaultDeltaTime) {
        for (int i = 0; i < frames; ++i) {
            _clock.AdvanceSeconds(deltaTime);
            _loop.RunFrame(deltaTime);
        }
    }
    // Runs whole frames of `deltaTime` until at least `seconds` have passed.
    void AdvanceSeconds(double seconds, float deltaTime = DefaultDeltaTime) {
        const auto target = _clock.MonotonicNow() + ManualClock::FromSeconds(seconds);
        while (_clock.MonotonicNow() < target) Advance(1, deltaTime);
    }

private:
    ManualClock& _clock;
    FrameLoop& _loop;
};

// Everything a logic test needs to run frames: a manual clock, a current scheduler, a loop.
struct TestFrameContext {
    ManualClock clock;
    Scheduler scheduler{clock};
    ScopedScheduler scope{scheduler};
    FrameLoop loop{scheduler};
    FrameDriver driver{clock, loop};
};

}  // namespace Engine
