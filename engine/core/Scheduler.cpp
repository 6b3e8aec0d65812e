#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/SmallObjectPool.h"

namespace Engine {

namespace {
thread_local Scheduler* current = nullptr;
}

struct Scheduler::Timer {
    IClock::Monotonic due;
    std::uint64_t sequence;
    TaskCompletionSource<> source;
    CancellationRegistration registration;
};

struct Scheduler::Waiter {
    std::uint64_t frame;  // the frame in which it was asked for; it resumes in a later one
    TaskCompletionSource<> source;
    CancellationRegistration registration;
};

namespace {
// std::push_heap builds a max-heap; "later" first makes the earliest timer the top.
struct Later {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        if (a->due != b->due) return a->due > b->due;
        return a->sequence > b->sequence;
    }
};
}  // namespace

Scheduler::Scheduler(const IClock& clock) : _clock(clock) {}

Scheduler::~Scheduler() {
    if (current == this) current = nullptr;
}

Scheduler* Scheduler::Current() {
    return current;
}
void Scheduler::SetCurrent(Scheduler* scheduler) {
    current = scheduler;
}

void Scheduler::BeginFrame(float deltaTime) {
    _deltaTime = deltaTime;
    ++_frameCount;
}

void Scheduler::Post(std::function<void()> work) {
    _posted.push_back(std::move(work));
}

Task<> Scheduler::Delay(int milliseconds, CancellationToken token) {
    auto timer = std::allocate_shared<Timer>(Detail::PoolAllocator<Timer>{});
    timer->due = _clock.MonotonicNow() + std::chrono::milliseconds{std::max(milliseconds, 0)};
    timer->sequence = _nextSequence++;
    Task<> task = timer->source.GetTask();
    if (token.IsCancellationRequested()) {
        timer->source.TrySetCanceled();
        return task;
    }
    if (token.CanBeCancelled()) {
        std::weak_ptr<Timer> weak = timer;
        timer->registration = token.Register([weak] {
            if (auto t = weak.lock()) t->source.TrySetCanceled();
        });
    }
    _timers.push_back(std::move(timer));
    std::push_heap(_timers.begin(), _timers.end(), Later{});
    return task;
}

Task<> Scheduler::NextFrame(CancellationToken token) {
    auto waiter = std::allocate_shared<Waiter>(Detail::PoolAllocator<Waiter>{});
    waiter->frame = _frameCount;
    Task<> task = waiter->source.GetTask();
    if (token.IsCancellationRequested()) {
        waiter->source.TrySetCanceled();
        return task;
    }
    if (token.CanBeCancelled()) {
        std::weak_ptr<Waiter> weak = waiter;
        waiter->registration = token.Register([weak] {
            if (auto w = weak.lock()) w->source.TrySetCanceled();
        });
    }
    _nextFrame.push_back(std::move(waiter));
    return task;
}

void Scheduler::RunPostedWork() {
    const IClock::Monotonic now = _clock.MonotonicNow();
    while (!_timers.empty() && _timers.front()->due <= now) {
        std::pop_heap(_timers.begin(), _timers.end(), Later{});
        std::shared_ptr<Timer> timer = std::move(_timers.back());
        _timers.pop_back();
        timer->registration.Reset();
        timer->source.TrySetResult();  // may be cancelled already; then this does nothing
    }

    // Only the waits asked for before this frame began: one asked for during this frame's
    // input or update resumes in the next frame, like one asked for right now. Waiters are
    // kept in the order they were asked for, so those due form the front of the list.
    const auto due = std::find_if(_nextFrame.begin(), _nextFrame.end(),
                                  [this](const auto& w) { return w->frame >= _frameCount; });
    _nextFrameRunning.assign(std::make_move_iterator(_nextFrame.begin()),
                             std::make_move_iterator(due));
    _nextFrame.erase(_nextFrame.begin(), due);
    for (auto& waiter : _nextFrameRunning) {
        waiter->registration.Reset();
        waiter->source.TrySetResult();
    }
    _nextFrameRunning.clear();

    _postedRunning.swap(_posted);
    for (auto& work : _postedRunning) work();
    _postedRunning.clear();
}

std::size_t Scheduler::PendingDelayCount() const {
    return static_cast<std::size_t>(std::count_if(
        _timers.begin(), _timers.end(), [](const auto& t) { return !t->source.IsCompleted(); }));
}

static Scheduler& RequireCurrent() {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) {
        throw std::logic_error(
            "No current scheduler. Create an Engine::Scheduler and make it current "
            "(Engine::ScopedScheduler) before waiting.");
    }
    return *scheduler;
}

Task<> Delay(int milliseconds, CancellationToken token) {
    return RequireCurrent().Delay(milliseconds, std::move(token));
}

Task<> NextFrame(CancellationToken token) {
    return RequireCurrent().NextFrame(std::move(token));
}

}  // namespace Engine
