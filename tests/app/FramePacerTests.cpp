#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

namespace App {
namespace {

using namespace std::chrono_literals;
using TimePoint = FramePacer::TimePoint;

// A pacer over a clock the test moves: frames take `work` each, sleeping moves the clock.
struct PacedLoop {
    TimePoint now{};
    std::vector<std::chrono::nanoseconds> sleeps;
    FramePacer pacer{10ms, [this] { return now; },
                     [this](TimePoint until) {
                         sleeps.push_back(until - now);
                         now = until;
                     }};
    void Frame(std::chrono::nanoseconds work) {
        now += work;
        pacer.EndFrame();
    }
};

TEST(FramePacerTest, FastFramesAreHeldToTheRate) {
    PacedLoop loop;
    const TimePoint start = loop.now;
    for (int i = 0; i < 5; ++i) loop.Frame(2ms);
    EXPECT_EQ(loop.now - start, 50ms + 2ms);  // the first frame's work, then 10 ms slots
    ASSERT_EQ(loop.sleeps.size(), 5u);
    EXPECT_EQ(loop.sleeps.back(), 8ms);
}

TEST(FramePacerTest, ALateFrameStartsANewScheduleInsteadOfCatchingUp) {
    PacedLoop loop;
    loop.Frame(1ms);
    loop.Frame(35ms);  // a stall: no sleep, and no burst of short frames after it
    const std::size_t sleepsBefore = loop.sleeps.size();
    loop.Frame(1ms);
    ASSERT_EQ(loop.sleeps.size(), sleepsBefore + 1);
    EXPECT_EQ(loop.sleeps.back(), 9ms);
}

TEST(FramePacerTest, OnlyRunsWithoutVsyncOrFixedStepsArePaced) {
    struct Case {
        bool headless, fixedDt, vsyncThatWaits, paced;
    };
    for (const Case& c : {Case{true, false, false, true}, Case{true, true, false, false},
                          Case{false, false, true, false}, Case{false, false, false, true},
                          Case{false, true, false, true}}) {
        EXPECT_EQ(NeedsPacing(c.headless, c.fixedDt, c.vsyncThatWaits), c.paced)
            << c.headless << c.fixedDt << c.vsyncThatWaits;
    }
}

}  // namespace
}  // namespace App
