#include <benchmark/benchmark.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Task.h"

using namespace Engine;

namespace {

// Counts the heap allocations of the timed loop alone and reports them per iteration.
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state)
        : _state(state), _start(Bench::AllocationCount()) {}
    ~AllocationScope() {
        _state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(Bench::AllocationCount() - _start - _excluded),
                               benchmark::Counter::kAvgIterations);
    }

    // Leaves out what the loop allocates while its timer is paused.
    void Exclude(std::uint64_t allocations) { _excluded += allocations; }

private:
    benchmark::State& _state;
    std::uint64_t _start;
    std::uint64_t _excluded = 0;
};

// --- Events ---------------------------------------------------------------------------------

void StdFunctionCall(benchmark::State& state) {
    int sum = 0;
    std::function<void(int)> handler = [&sum](int v) { sum += v; };
    benchmark::DoNotOptimize(handler);
    AllocationScope allocations(state);
    int i = 0;
    for (auto _ : state) {
        handler(++i);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(StdFunctionCall);

void EventRaiseOneHandler(benchmark::State& state) {
    int sum = 0;
    Event<int> event;
    event.Add([&sum](int v) { sum += v; });
    AllocationScope allocations(state);
    int i = 0;
    for (auto _ : state) {
        event.Raise(++i);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(EventRaiseOneHandler);

// --- Completing a task ----------------------------------------------------------------------

// The least a coroutine can cost: one that suspends in a loop and is resumed by hand.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine CountResumes(int& count) {
    for (;;) {
        co_await std::suspend_always{};
        ++count;
    }
}

void ResumeBareCoroutine(benchmark::State& state) {
    int count = 0;
    BareCoroutine coroutine = CountResumes(count);
    coroutine.handle.resume();  // to its first suspension in the loop
    AllocationScope allocations(state);
    for (auto _ : state) {
        coroutine.handle.resume();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(count);
    coroutine.handle.destroy();
}
BENCHMARK(ResumeBareCoroutine);

// A coroutine that waits on a fresh completion source each time round: one iteration makes a
// source, waits on it, completes it and resumes the waiting code inline (a window's close).
Task<> AwaitSources(std::optional<TaskCompletionSource<>>& next, int& count) {
    for (;;) {
        next.emplace();
        co_await next->GetTask();
        ++count;
    }
}

void CompleteTaskSourceAndResume(benchmark::State& state) {
    int count = 0;
    std::optional<TaskCompletionSource<>> next;
    Task<> awaiter = AwaitSources(next, count);
    AllocationScope allocations(state);
    for (auto _ : state) {
        TaskCompletionSource<> current = std::move(*next);
        current.SetResult();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(CompleteTaskSourceAndResume);

// Completing alone: the sources are made beforehand, a batch at a time with the timer paused,
// so only SetResult, the inline resume and the next wait are timed. Pausing and resuming the
// timer costs about two microseconds, so the batch is large enough to leave that out: with 512
// it added about 1.2 ns to every completion.
Task<> AwaitEach(std::vector<TaskCompletionSource<>>& sources, const std::size_t& next) {
    for (;;) co_await sources[next].GetTask();
}

void CompleteReadyTaskSourceAndResume(benchmark::State& state) {
    constexpr std::size_t batch = 8192;  // half a megabyte of states: still in the cache
    std::vector<TaskCompletionSource<>> sources(batch + 1);
    std::size_t next = 0;
    Task<> awaiter = AwaitEach(sources, next);
    AllocationScope allocations(state);
    for (auto _ : state) {
        if (next == batch) {
            state.PauseTiming();
            const std::uint64_t before = Bench::AllocationCount();
            // The awaiter is parked on the spare last source: it becomes the first of the next
            // batch.
            std::swap(sources.front(), sources.back());
            for (std::size_t i = 1; i <= batch; ++i) sources[i] = TaskCompletionSource<>();
            next = 0;
            allocations.Exclude(Bench::AllocationCount() - before);
            state.ResumeTiming();
        }
        ++next;
        sources[next - 1].SetResult();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CompleteReadyTaskSourceAndResume);

// --- The scheduler --------------------------------------------------------------------------

Task<> WaitForever(int milliseconds) {
    co_await Delay(milliseconds);
}

void SchedulerTick(benchmark::State& state) {
    TestFrameContext ctx;
    std::vector<Task<>> pending;
    for (int i = 0; i < state.range(0); ++i) pending.push_back(WaitForever(1'000'000'000));
    ctx.scheduler.RunPostedWork();  // first tick sizes the work lists
    AllocationScope allocations(state);
    for (auto _ : state) {
        ctx.clock.Advance(std::chrono::milliseconds{16});
        ctx.scheduler.RunPostedWork();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SchedulerTick)->Arg(0)->Arg(100);

// --- A whole frame --------------------------------------------------------------------------

// Steady state: a handler in every phase, 100 pending delays, nothing starting or finishing.
void SteadyFrame(benchmark::State& state) {
    TestFrameContext ctx;
    float elapsed = 0;
    auto count = [&elapsed](float dt) { elapsed += dt; };
    for (Event<float>* phase : {&ctx.loop.Input, &ctx.loop.Update, &ctx.loop.Components,
                                &ctx.loop.Tweens, &ctx.loop.LateUpdate, &ctx.loop.Render}) {
        phase->Add(count);
    }
    std::vector<Task<>> pending;
    for (int i = 0; i < 100; ++i) pending.push_back(WaitForever(1'000'000'000));
    ctx.driver.Advance(2);
    AllocationScope allocations(state);
    for (auto _ : state) {
        ctx.driver.Advance(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(elapsed);
}
BENCHMARK(SteadyFrame);

// A frame routine that waits for the next frame, every frame (a countdown, a blink).
Task<> EveryFrame(int& frames) {
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

void FrameWithNextFrameRoutine(benchmark::State& state) {
    TestFrameContext ctx;
    int frames = 0;
    Task<> routine = EveryFrame(frames);
    ctx.driver.Advance(2);
    AllocationScope allocations(state);
    for (auto _ : state) {
        ctx.driver.Advance(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(frames);
}
BENCHMARK(FrameWithNextFrameRoutine);

// A routine that waits on a short delay over and over (a timer's one-second tick).
Task<> EveryDelay(int& ticks) {
    for (;;) {
        co_await Delay(16);
        ++ticks;
    }
}

void FrameWithDelayRoutine(benchmark::State& state) {
    TestFrameContext ctx;
    int ticks = 0;
    Task<> routine = EveryDelay(ticks);
    ctx.driver.Advance(2);
    AllocationScope allocations(state);
    for (auto _ : state) {
        ctx.driver.Advance(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(FrameWithDelayRoutine);

}  // namespace

int main(int argc, char** argv) {
    const bool met = Bench::RunWithRatios(
        argc, argv, 5,
        {
            {"EventRaiseOneHandler", "StdFunctionCall", 3.0},
            // Reported, not held to a ratio: no player feels a completion's nanoseconds.
            {"CompleteReadyTaskSourceAndResume", "ResumeBareCoroutine", 0.0},
            {"CompleteTaskSourceAndResume", "ResumeBareCoroutine", 0.0},
            {"SchedulerTick/100", "SchedulerTick/0", 0.0},
        });
    return met ? 0 : 1;
}
