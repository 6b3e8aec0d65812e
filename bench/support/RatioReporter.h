#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine::Bench {

// A console reporter that, after the usual table, prints each measured benchmark as a ratio
// to its baseline from the same run, with the goal it is held to.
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

    // True when every pair that ran met its goal.
    bool AllGoalsMet() const { return _allMet; }

private:
    std::vector<Pair> _pairs;
    std::map<std::string, double> _nanosecondsPerIteration;
    std::map<std::string, double> _allocationsPerIteration;
    std::set<std::string> _medians;
    bool _allMet = true;
};

// Runs the binary's benchmarks with `repetitions` repetitions by default, judged by their
// median (a shared machine is noisy; flags given on the command line come later and win),
// then prints `pairs` as ratios. Returns false on bad arguments or when a goal was missed.
bool RunWithRatios(int argc, char** argv, int repetitions, std::vector<RatioReporter::Pair> pairs);

}  // namespace Engine::Bench
