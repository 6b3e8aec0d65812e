#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Engine::Bench {

// A console reporter that shows each benchmark's aggregates (the median of its repetitions and
// their spread) and, after the table, each measured benchmark as a ratio to its baseline from
// the same run, with the goal it is held to.
//
// Times are CPU times of the benchmark's thread: on a shared machine a run is often put aside
// for other work, which a wall clock counts and a CPU clock does not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string measured;
        std::string baseline;
        double goal;  // at most this many times the baseline; 0 when there is no goal
    };

    explicit RatioReporter(std::vector<Pair> pairs) : _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // True when every pair that ran met its goal (judged by the medians).
    bool AllGoalsMet() const { return _allMet; }

private:
    struct Samples {
        std::vector<double> nanoseconds;  // CPU time per iteration, one per repetition
        double allocations = -1;          // the "allocs/iter" counter of the last repetition
    };

    std::vector<Pair> _pairs;
    std::map<std::string, Samples> _samples;
    bool _allMet = true;
};

// Runs the binary's benchmarks with `repetitions` repetitions by default (flags given on the
// command line come later and win), then prints `pairs` as ratios of the medians with the range
// of the repetitions. Returns false on bad arguments or when a goal was missed.
bool RunWithRatios(int argc, char** argv, int repetitions, std::vector<RatioReporter::Pair> pairs);

}  // namespace Engine::Bench
