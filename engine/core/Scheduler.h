#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Clock.h"
#include "engine/core/ScopedCurrent.h"
#include "engine/core/Task.h"

namespace Engine {

// The main thread's queue of deferred work: posted callbacks, timed waits and next-frame
// waits. The frame loop calls RunPostedWork() once per frame; that is the only place where
// delays and posted work resume. Time is read from the injected clock.
class Scheduler {
public:
    explicit Scheduler(const IClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler that Delay() and NextFrame() use. Set by the composition root or a test.
    static Scheduler* Current();
    static void SetCurrent(Scheduler* scheduler);

    const IClock& Clock() const { return _clock; }

    // Frame bookkeeping, set by the frame loop at the start of each frame.
    void BeginFrame(float deltaTime);
    float DeltaTime() const { return _deltaTime; }
    std::uint64_t FrameCount() const { return _frameCount; }

    // Runs `work` in the next posted-work phase (work posted during that phase waits a frame).
    void Post(std::function<void()> work);

    // A task that completes in the first posted-work phase at or after `milliseconds` from now.
    // With a token, cancellation completes it as cancelled at once and drops the timer.
    Task<> Delay(int milliseconds, CancellationToken token = {});
    // A task that completes in the next frame's posted-work phase: the first frame that
    // begins after this call, wherever in a frame it is made.
    Task<> NextFrame(CancellationToken token = {});

    // Resumes expired delays (in due order, ties in creation order), then next-frame waits
    // asked for before this frame began (BeginFrame), then posted work.
    void RunPostedWork();

    std::size_t PendingDelayCount() const;

private:
    struct Timer;
    struct Waiter;

    const IClock& _clock;
    float _deltaTime = 0.0f;
    std::uint64_t _frameCount = 0;
    std::uint64_t _nextSequence = 0;
    std::vector<std::shared_ptr<Timer>> _timers;  // a min-heap by (due, sequence)
    std::vector<std::shared_ptr<Waiter>> _nextFrame;
    std::vector<std::shared_ptr<Waiter>> _nextFrameRunning;
    std::vector<std::function<void()>> _posted;
    std::vector<std::function<void()>> _postedRunning;
};

// Sets the current scheduler for a scope (tests, the app's frame loop).
class ScopedScheduler : public ScopedCurrent<Scheduler> {
public:
    using ScopedCurrent::ScopedCurrent;
};

// Waits on the current scheduler. Throws std::logic_error when there is none.
Task<> Delay(int milliseconds, CancellationToken token = {});
Task<> NextFrame(CancellationToken token = {});

}  // namespace Engine
