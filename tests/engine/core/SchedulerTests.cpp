/*
 * Checks how delays, next-frame waits, posted work and cancellation behave while frames are
 * stepped by hand. A TestFrameContext supplies the clock, the loop and the current scheduler;
 * coroutines run up to their first wait when called, and ctx.driver then advances the frames that
 * resume them. Outcomes are read from task states, from vectors the coroutines fill, and from
 * PendingDelayCount, which shows whether a timer is still queued. The last two tests build no
 * context, because they look at the current scheduler itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Task.h"

using namespace Engine;

namespace {

TEST(Scheduler, DelayResumesOnlyOnceItsTimeHasPassedOnTheClock) {
    TestFrameContext ctx;
    Task<> delay = Delay(2000);
    // A default step is a sixtieth of a second, so 2000 ms is exactly 120 steps; stopping one
    // short checks that the delay does not end early.
    ctx.driver.Advance(119);  // 1983 ms
    EXPECT_FALSE(delay.IsCompleted());
    ctx.driver.Advance(1);  // 2000 ms
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST(Scheduler, DelaysResumeInDueOrderTiesInCreationOrder) {
    TestFrameContext ctx;
    std::vector<std::string> order;
    // Captures nothing: a coroutine's frame keeps its parameters but not the lambda's captures.
    // The vector behind the reference has to outlive the tasks.
    auto wait = [](int ms, std::string name, std::vector<std::string>& out) -> Task<> {
        co_await Delay(ms);
        out.push_back(name);
    };
    Task<> a = wait(300, "a", order);
    Task<> b = wait(100, "b", order);
    Task<> c = wait(100, "c", order);
    // One frame of 500 ms makes all three delays due together, so the order must come from the due
    // times and, between b and c, from creation.
    ctx.driver.Advance(1, 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(Scheduler, CancellingATokenEndsTheDelayAsCancelledAtOnce) {
    TestFrameContext ctx;
    CancellationTokenSource cts;
    Task<> delay = Delay(1000, cts.Token());
    EXPECT_EQ(ctx.scheduler.PendingDelayCount(), 1u);
    // No frame runs before the checks, so Cancel itself has to complete the task and remove its
    // timer.
    cts.Cancel();
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_EQ(ctx.scheduler.PendingDelayCount(), 0u);
    ctx.driver.AdvanceSeconds(2);  // the timer firing later must not touch the task again
    EXPECT_TRUE(delay.IsCanceled());
}

TEST(Scheduler, AnOwnerCancellingItsTokenStopsItsCoroutineFromGoingOn) {
    TestFrameContext ctx;
    int steps = 0;
    CancellationTokenSource owner;
    Task<> routine = [](int& counter, CancellationToken token) -> Task<> {
        // The loop has no exit of its own: the cancelled wait throws out of it, which skips the
        // increment and leaves the task cancelled.
        for (;;) {
            co_await NextFrame(token);
            ++counter;
        }
    }(steps, owner.Token());
    ctx.driver.Advance(3);
    EXPECT_EQ(steps, 3);
    owner.Cancel();
    ctx.driver.Advance(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(routine.IsCanceled());
}

TEST(Scheduler, CancelAfterUsesTheClock) {
    TestFrameContext ctx;
    CancellationTokenSource cts;
    cts.CancelAfter(500);
    ctx.driver.AdvanceSeconds(0.4);
    EXPECT_FALSE(cts.IsCancellationRequested());
    ctx.driver.AdvanceSeconds(0.2);
    EXPECT_TRUE(cts.IsCancellationRequested());
}

TEST(Scheduler, ACancelAfterWaitEndsWithItsSourceAndACopyKeepsItGoing) {
    TestFrameContext ctx;
    {
        CancellationTokenSource cts;
        cts.CancelAfter(5000);  // a bounded wait whose owner finished early
        EXPECT_EQ(ctx.scheduler.PendingDelayCount(), 1u);
    }
    EXPECT_EQ(ctx.scheduler.PendingDelayCount(), 0u);  // nothing left waiting for five seconds

    CancellationToken token;
    {
        CancellationTokenSource cts;
        // Both objects share one cancellation state, so a timer started through the copy belongs
        // to cts too.
        CancellationTokenSource copy = cts;
        token = copy.Token();
        copy.CancelAfter(500);
    }
    EXPECT_FALSE(token.IsCancellationRequested());  // every copy gone: the wait went too
    EXPECT_EQ(ctx.scheduler.PendingDelayCount(), 0u);

    CancellationTokenSource kept;
    {
        CancellationTokenSource copy = kept;
        copy.CancelAfter(500);
    }
    ctx.driver.AdvanceSeconds(0.6);
    EXPECT_TRUE(kept.IsCancellationRequested());  // a copy that lives on keeps the timer
}

TEST(Scheduler, NextFrameRequestedDuringPostedWorkWaitsForTheFollowingFrame) {
    TestFrameContext ctx;
    std::vector<std::uint64_t> frames;
    Task<> routine = [](Scheduler& s, std::vector<std::uint64_t>& out) -> Task<> {
        // This wait begins before any frame and ends in frame 1. The second is requested while
        // frame 1 is resuming coroutines and has to land in frame 2, giving {1, 2} and not {1, 1}.
        co_await NextFrame();
        out.push_back(s.FrameCount());
        co_await NextFrame();
        out.push_back(s.FrameCount());
    }(ctx.scheduler, frames);
    ctx.driver.Advance(3);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST(Scheduler, NextFrameAskedForDuringAFrameResumesInTheFollowingFrame) {
    // Wherever in frame 2 the wait is asked for, it resumes in frame 3 (never in frame 2's
    // posted-work phase, which comes after input and update).
    for (auto phase : {&FrameLoop::Input, &FrameLoop::Update, &FrameLoop::Components,
                       &FrameLoop::Tweens, &FrameLoop::LateUpdate, &FrameLoop::Render}) {
        TestFrameContext ctx;
        std::vector<std::uint64_t> resumedIn;
        std::vector<Task<>> routines;
        auto routine = [](Scheduler& s, std::vector<std::uint64_t>& out) -> Task<> {
            co_await NextFrame();
            out.push_back(s.FrameCount());
        };
        ctx.driver.Advance(1);
        (ctx.loop.*phase).Add([&](float) {
            // The handler stays registered for later frames; testing the count starts a single
            // routine, in frame 2.
            if (ctx.scheduler.FrameCount() == 2)
                routines.push_back(routine(ctx.scheduler, resumedIn));
        });
        ctx.driver.Advance(1);
        EXPECT_TRUE(resumedIn.empty());
        ctx.driver.Advance(2);
        EXPECT_EQ(resumedIn, (std::vector<std::uint64_t>{3}));
    }
}

TEST(Scheduler, PostedWorkRunsInThePostedPhaseAfterUpdate) {
    TestFrameContext ctx;
    std::vector<std::string> order;
    ctx.loop.Update.Add([&](float) { order.push_back("update"); });
    ctx.loop.LateUpdate.Add([&](float) { order.push_back("late"); });
    ctx.scheduler.Post([&] { order.push_back("posted"); });
    ctx.driver.Advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "posted", "late"}));
}

TEST(Scheduler, ScopesNestAndRestoreTheSchedulerBefore) {
    // No TestFrameContext here: it would leave a scheduler current, and the final check expects
    // none.
    ManualClock clock;
    Scheduler outer(clock), inner(clock);
    {
        ScopedScheduler a(outer);
        {
            ScopedScheduler b(inner);
            EXPECT_EQ(Scheduler::Current(), &inner);
        }
        EXPECT_EQ(Scheduler::Current(), &outer);
    }
    EXPECT_EQ(Scheduler::Current(), nullptr);
}

TEST(Scheduler, WaitingWithoutASchedulerIsAClearError) {
    // The call itself throws; the error is not stored in a task.
    EXPECT_THROW((void)Delay(10), std::logic_error);
}

}  // namespace
