/*
 * Checks the contract between a TaskCompletionSource, which completes a task, and the coroutines,
 * combinators and awaiters that wait on it. A typical test takes a task from a source, starts a
 * coroutine that suspends on it, then completes the source and looks at what ran before that call
 * returned. Results, errors and cancellation pass through state shared by the source, its tasks
 * and their awaiters, so the order in which those objects are destroyed matters as much as the
 * order of calls. Tests that wait for frames or delays also need a TestFrameContext.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

using namespace Engine;

namespace {

// The task is taken by value so the coroutine frame keeps its own handle; trace is a reference and
// must outlive the coroutine. The two entries mark either side of the suspension point.
Task<int> AwaitAndAdd(Task<int> input, std::vector<std::string>& trace) {
    trace.push_back("before");
    int v = co_await input;
    trace.push_back("after");
    co_return v + 1;
}

TEST(Task, StartsEagerlyAndResumesInlineBeforeSetResultReturns) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    Task<int> task = AwaitAndAdd(source.GetTask(), trace);
    ASSERT_EQ(trace, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsCompleted());

    source.SetResult(41);
    trace.push_back("SetResult returned");

    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after", "SetResult returned"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
}

TEST(Task, CompletedInputRunsStraightThrough) {
    std::vector<std::string> trace;
    Task<int> task = AwaitAndAdd(Task<int>::FromResult(1), trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(task.Result(), 2);
}

Task<> Throws() {
    // Suspending first hands the caller a pending task, so the throw happens in a later frame and
    // has to be stored for whoever awaits.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The awaited task's error is rethrown at co_await, inside the try. An exception not derived from
// std::runtime_error would escape into this coroutine's own task.
Task<std::string> CatchesFrom(Task<> inner) {
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "nothing";
}

TEST(Task, ErrorTravelsToTheAwaiter) {
    TestFrameContext ctx;
    Task<> failing = Throws();
    Task<std::string> outer = CatchesFrom(failing);
    EXPECT_FALSE(outer.IsCompleted());
    ctx.driver.Advance(1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(outer.Result(), "caught boom");
    // The stored error can be raised again, although the coroutine already received it through
    // co_await.
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST(Task, CompletingTwiceIsRefusedAndTryFormsSayFalse) {
    TaskCompletionSource<int> source;
    source.SetResult(1);
    EXPECT_THROW(source.SetResult(2), std::logic_error);
    EXPECT_FALSE(source.TrySetResult(3));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.GetTask().Result(), 1);
}

TEST(Task, CancelledSourceThrowsTaskCanceledAtAwait) {
    TaskCompletionSource<> source;
    Task<std::string> outer = [](Task<> t) -> Task<std::string> {
        try {
            co_await t;
        } catch (const TaskCanceledException&) {
            co_return "cancelled";
        }
        co_return "completed";
    }(source.GetTask());
    source.SetCanceled();
    EXPECT_TRUE(source.GetTask().IsCanceled());
    EXPECT_EQ(outer.Result(), "cancelled");
}

TEST(Task, WhenAnyCountsAFailedTaskAsCompleted) {
    TaskCompletionSource<int> slow;
    TaskCompletionSource<int> failing;
    // The result is the index in the vector: the failing task at position 1 gives 1, and its error
    // is not rethrown by Result.
    Task<std::size_t> any = WhenAny(std::vector<Task<int>>{slow.GetTask(), failing.GetTask()});
    EXPECT_FALSE(any.IsCompleted());
    failing.SetException(std::make_exception_ptr(std::runtime_error("bad")));
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    slow.SetResult(5);  // a later completion changes nothing
    EXPECT_EQ(any.Result(), 1u);
}

TEST(Task, WhenAnyOfMixedTypes) {
    TestFrameContext ctx;
    TaskCompletionSource<bool> never;
    // Here the index is the argument position, so Delay gives 1. Its 5000 ms fall between the 4.9
    // s and 5.1 s reached below.
    Task<std::size_t> any = WhenAny(never.GetTask(), Delay(5000));
    ctx.driver.AdvanceSeconds(4.9);
    EXPECT_FALSE(any.IsCompleted());
    ctx.driver.AdvanceSeconds(0.2);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    // A task that never completes keeps whoever waits on it alive; finish it so nothing leaks.
    never.SetResult(false);
    EXPECT_EQ(any.Result(), 1u);
}

TEST(Task, WhenAllWaitsForAllThenRethrowsTheFirstError) {
    TaskCompletionSource<> a;
    TaskCompletionSource<> b;
    Task<> all = WhenAll(std::vector<Task<>>{a.GetTask(), b.GetTask()});
    a.SetException(std::make_exception_ptr(std::runtime_error("first")));
    EXPECT_FALSE(all.IsCompleted()) << "must wait for b as well";
    b.SetResult();
    ASSERT_TRUE(all.IsFaulted());
    // Caught by hand because the message, not just the type, shows which error came through.
    try {
        all.Result();
        FAIL() << "expected the error of a";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

TEST(Task, ForgetLogsAnEscapedErrorAndIgnoresCancellation) {
    // Has to exist before the tasks finish, since both are still pending when Forget is called and
    // the error is logged later.
    Log::Capture log;
    TaskCompletionSource<> failing;
    TaskCompletionSource<> cancelled;
    Forget(failing.GetTask(), "the test task");
    Forget(cancelled.GetTask(), "the cancelled task");
    failing.SetException(std::make_exception_ptr(std::runtime_error("went wrong")));
    cancelled.SetCanceled();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "the test task: went wrong"));
    EXPECT_FALSE(log.Contains("the cancelled task"));
}

TEST(Task, SeveralAwaitersResumeInTheOrderTheyStartedWaiting) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    auto waiter = [](Task<int> t, std::vector<std::string>& out, std::string name) -> Task<> {
        int v = co_await t;
        out.push_back(name + std::to_string(v));
    };
    Task<> first = waiter(source.GetTask(), trace, "a");
    Task<> second = waiter(source.GetTask(), trace, "b");
    source.SetResult(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"a7", "b7"}));
}

// Code that turns another kind of operation into an awaiter returns it from a function whose
// completion source and task are gone by the time anyone awaits.
auto AwaiterOutlivingItsTask(bool completeAtOnce, std::function<void()>& complete) {
    TaskCompletionSource<int> source;
    if (completeAtOnce) {
        source.SetResult(3);
    } else {
        // The closure holds a copy of the source, and after the return it is the last one left;
        // emptying complete therefore removes the only way to complete the task.
        complete = [source]() mutable { source.SetResult(4); };
    }
    // The operator is called by name to get an awaiter without a coroutine. The temporary task
    // dies with this statement, so the awaiter must hold the state itself.
    return source.GetTask().operator co_await();
}

TEST(Task, AnAwaiterKeepsTheTaskStateAfterTheTaskObjectIsGone) {
    std::function<void()> complete;
    auto ready = AwaiterOutlivingItsTask(true, complete);
    ASSERT_TRUE(ready.await_ready());
    EXPECT_EQ(ready.await_resume(), 3);

    auto later = AwaiterOutlivingItsTask(false, complete);
    EXPECT_FALSE(later.await_ready());
    // The last completion source goes away: nothing can complete the task now, so it is
    // cancelled, and the awaiter still holds the state to say so.
    complete = {};
    ASSERT_TRUE(later.await_ready());
    EXPECT_THROW(later.await_resume(), TaskCanceledException);
}

// A coroutine waiting on a task that nobody can complete any more unwinds instead of keeping
// its frame (and all it holds) alive for good; a source that still has a copy keeps it waiting.
TEST(Task, WaitersOfATaskWhoseLastSourceIsGoneAreCancelled) {
    auto wait = [](Task<int> task, std::shared_ptr<int> held, std::string& outcome) -> Task<> {
        try {
            outcome = std::to_string(co_await task);
        } catch (const TaskCanceledException&) {
            outcome = "cancelled";
        }
        // Reached on both paths because the cancellation is caught above; it drops the frame's
        // hold on the pointer.
        held.reset();
    };
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    std::string outcome;
    Task<> waiting;
    {
        TaskCompletionSource<int> source;
        std::optional<TaskCompletionSource<int>> copy(source);
        // Moving held in leaves the coroutine with the one strong reference, so watch expires when
        // the coroutine gives it up.
        waiting = wait(source.GetTask(), std::move(held), outcome);
        // From here source and moved are the live sources, and destroying the emptied copy must
        // not cancel the task. That happens at the closing brace, where moved goes first and
        // source last.
        TaskCompletionSource<int> moved(std::move(*copy));
        copy.reset();
        EXPECT_FALSE(waiting.IsCompleted()) << "a source is still there";
    }
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_TRUE(watch.expired()) << "the waiting frame was released";

    // Assigning a new source over a pending one drops the old one the same way; a completed
    // task stays as it completed.
    TaskCompletionSource<int> source;
    Task<int> first = source.GetTask();
    TaskCompletionSource<int> done;
    done.SetResult(7);
    Task<int> second = done.GetTask();
    source = TaskCompletionSource<int>{};
    done = TaskCompletionSource<int>{};
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_EQ(second.Result(), 7);
}

TEST(Task, ManyShortTasksInARowKeepTheirOwnResults) {
    // Task states are recycled; a recycled state must start pending and empty every time.
    std::vector<Task<int>> tasks;
    for (int round = 0; round < 3; ++round) {
        // Dropping the previous round's tasks releases their states before the new sources are
        // made.
        tasks.clear();
        std::vector<TaskCompletionSource<int>> sources(64);
        for (auto& source : sources) tasks.push_back(source.GetTask());
        for (const Task<int>& t : tasks) ASSERT_FALSE(t.IsCompleted());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (i % 2 == 0) {
                // Adding the round makes a leftover value visible: source 10 yields 10, 11 and 12
                // in the three rounds.
                sources[i].SetResult(static_cast<int>(i) + round);
            } else {
                sources[i].SetException(std::make_exception_ptr(std::runtime_error("odd")));
            }
        }
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (i % 2 == 0) {
                EXPECT_EQ(tasks[i].Result(), static_cast<int>(i) + round);
            } else {
                EXPECT_TRUE(tasks[i].IsFaulted());
            }
        }
    }
}

}  // namespace
