#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/FrameStats.h"
#include "tests/engine/core/TempDirectory.h"

namespace {

using App::FrameStats;
using Phase = FrameStats::Phase;
using namespace std::chrono_literals;

// A frame timer on a hand-moved clock: each phase takes exactly what the test says.
struct Timer {
    std::chrono::nanoseconds now{0};
    // The clock reads now through this, so a Timer must stay where it was built.
    FrameStats stats{[this] { return now; }};

    void Frame(std::initializer_list<std::pair<Phase, double>> phases) {
        stats.BeginFrame();
        for (const auto& [phase, ms] : phases) {
            now += std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double, std::milli>(ms));
            stats.End(phase);
        }
        stats.EndFrame();
    }
    void Frame(double updateMs) {
        Frame({{Phase::Input, 0.5}, {Phase::Update, updateMs}, {Phase::Wait, 1}});
    }
};

TEST(FrameStats, PercentilesAndSlowFramesWithTheirSlowestPhase) {
    Timer t;
    for (int i = 1; i <= 100; ++i) t.Frame(static_cast<double>(i) / 10.0);  // busy 0.6 .. 10.5 ms
    t.Frame({{Phase::Input, 1}, {Phase::Render, 30}, {Phase::Present, 2}});
    t.Frame({{Phase::Input, 0.2}, {Phase::Update, 17}});

    const FrameStats::Summary all = t.stats.Summarize();
    EXPECT_EQ(all.frames, 102u);
    EXPECT_NEAR(all.p50, 5.6, 1e-6);   // the 51st of 102 sorted busy times
    EXPECT_NEAR(all.p95, 10.2, 1e-6);  // the 97th
    EXPECT_NEAR(all.p99, 17.2, 1e-6);  // the 101st
    EXPECT_NEAR(all.max, 33.0, 1e-6);
    ASSERT_EQ(all.slowFrames.size(), 2u);
    EXPECT_EQ(all.slowFrames[0].index, 100u);
    EXPECT_EQ(all.slowFrames[0].Slowest(), Phase::Render);
    EXPECT_EQ(all.slowFrames[1].Slowest(), Phase::Update);

    const std::string text = FrameStats::Describe(all);
    EXPECT_NE(text.find("p50 5.60 ms, p95 10.20 ms, p99 17.20 ms, max 33.00 ms"), std::string::npos)
        << text;
    EXPECT_NE(text.find("frame 100: 33.00 ms, render 30.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 101: 17.20 ms, update 17.00 ms"), std::string::npos) << text;

    const FrameStats::Summary recent = t.stats.Summarize(2);  // what the live overlay shows
    EXPECT_EQ(recent.frames, 2u);
    EXPECT_NEAR(recent.p50, 17.2, 1e-6);
}

TEST(FrameStats, WritesOneCsvRowPerFrameUnderItsHeader) {
    Engine::Testing::TempDirectory dir;
    {
        Timer t;
        std::string error;
        ASSERT_TRUE(t.stats.OpenCsv(dir.Path() / "stats/frames.csv", error)) << error;
        // A screenshot's 40 ms are shown on their own and left out of the frame's total.
        t.Frame({{Phase::Input, 0.25},
                 {Phase::Update, 1.5},
                 {Phase::Layout, 0.5},
                 {Phase::Render, 3},
                 {Phase::Capture, 40},
                 {Phase::Present, 0.75},
                 {Phase::Wait, 10}});
        t.Frame(2);
    }  // the file is complete once the timer is gone
    std::ifstream in(dir.Path() / "stats/frames.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "frame,total_ms,busy_ms,input_ms,update_ms,layout_ms,render_ms,capture_ms,present_ms,"
              "wait_ms\n"
              "0,16.000,6.000,0.250,1.500,0.500,3.000,40.000,0.750,10.000\n"
              "1,3.500,2.500,0.500,2.000,0.000,0.000,0.000,0.000,1.000\n");
}

// A paced frame lasts the pacing period whatever it did: slow frames and percentiles go by
// the work, and the wait is never a frame's slowest phase.
TEST(FrameStats, PacedFramesAreJudgedByTheirWorkNotTheirWait) {
    Timer t;
    t.Frame({{Phase::Input, 0.5}, {Phase::Update, 2}, {Phase::Present, 1}, {Phase::Wait, 13.5}});
    t.Frame({{Phase::Input, 0.5}, {Phase::Update, 1}, {Phase::Wait, 30}});  // a late wake-up
    t.Frame({{Phase::Update, 3}, {Phase::Render, 14}, {Phase::Wait, 0.5}});
    const FrameStats::Summary summary = t.stats.Summarize();
    EXPECT_NEAR(summary.max, 17.0, 1e-6);
    ASSERT_EQ(summary.slowFrames.size(), 1u);
    EXPECT_EQ(summary.slowFrames[0].index, 2u);
    EXPECT_EQ(summary.slowFrames[0].Slowest(), Phase::Render);
    EXPECT_NEAR(t.stats.Frames()[1].totalMs, 31.5, 1e-6);
    EXPECT_NEAR(t.stats.Frames()[1].busyMs, 1.5, 1e-6);
    EXPECT_EQ(t.stats.Frames()[1].Slowest(), Phase::Update);
    EXPECT_NE(FrameStats::Describe(summary).find("frame 2: 17.00 ms, render 14.00 ms"),
              std::string::npos);
}

// With the driver's vsync pacing the frames, the swap blocks until the refresh: that wait is
// the present's time, so the frame is judged by the rest, and the CSV still shows the swap.
TEST(FrameStats, ASwapThatWaitsForTheRefreshIsNotTheFramesWork) {
    Engine::Testing::TempDirectory dir;
    {
        Timer t;
        t.stats.SetSwapWaitsForRefresh(true);
        std::string error;
        ASSERT_TRUE(t.stats.OpenCsv(dir.Path() / "frames.csv", error)) << error;
        t.Frame(
            {{Phase::Input, 0.5}, {Phase::Update, 2}, {Phase::Render, 3}, {Phase::Present, 14}});
        t.Frame({{Phase::Update, 15}, {Phase::Render, 3}, {Phase::Present, 0.5}});
        const FrameStats::Summary summary = t.stats.Summarize();
        EXPECT_NEAR(t.stats.Frames()[0].busyMs, 5.5, 1e-6);
        EXPECT_NEAR(summary.max, 18.0, 1e-6);
        ASSERT_EQ(summary.slowFrames.size(), 1u);
        EXPECT_EQ(summary.slowFrames[0].index, 1u);
        EXPECT_EQ(summary.slowFrames[0].Slowest(), Phase::Update);
        // The swap is never named the slowest phase of a frame it is not part of.
        t.Frame({{Phase::Update, 1}, {Phase::Render, 16}, {Phase::Present, 30}});
        EXPECT_EQ(t.stats.Frames()[2].Slowest(), Phase::Render);
    }
    std::ifstream in(dir.Path() / "frames.csv");
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(first, "0,19.500,5.500,0.500,2.000,0.000,3.000,0.000,14.000,0.000");
}

std::uint64_t fakeAllocations = 0;

TEST(FrameStats, CountsEachFramesAllocationsAndWritesThemAsAColumn) {
    Engine::Testing::TempDirectory dir;
    {
        Timer t;
        t.stats.SetAllocationCounter([] { return fakeAllocations; });
        std::string error;
        ASSERT_TRUE(t.stats.OpenCsv(dir.Path() / "frames.csv", error)) << error;
        fakeAllocations = 100;  // before the first frame: not counted
        t.stats.BeginFrame();
        fakeAllocations += 7;
        t.stats.End(Phase::Update);
        t.stats.EndFrame();
        t.Frame(1);
        ASSERT_EQ(t.stats.Frames().size(), 2u);
        EXPECT_EQ(t.stats.Frames()[0].allocations, 7u);
        EXPECT_EQ(t.stats.Frames()[1].allocations, 0u);
    }
    std::ifstream in(dir.Path() / "frames.csv");
    std::string header, first, second;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(header.substr(header.rfind(',')), ",allocations");
    EXPECT_EQ(first.substr(first.rfind(',')), ",7");
    EXPECT_EQ(second.substr(second.rfind(',')), ",0");
}

TEST(FrameStats, AFileThatCannotBeWrittenIsAClearError) {
    Engine::Testing::TempDirectory dir;
    // A plain file in the folder's place makes opening fail whatever rights the user has.
    dir.Write("taken", "a file where a folder should be");
    FrameStats stats;
    std::string error;
    EXPECT_FALSE(stats.OpenCsv(dir.Path() / "taken/frames.csv", error));
    EXPECT_NE(error.find("taken/frames.csv"), std::string::npos) << error;
}

}  // namespace
