#include "bench/support/RatioReporter.h"

#include <cstdio>

namespace Engine::Bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // With repetitions, the median stands for the benchmark; without, its one run does.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const std::string name = run.run_name.str();
        if (median) {
            _medians.insert(name);
        } else if (run.run_type != Run::RT_Iteration || run.iterations == 0 ||
                   _medians.contains(name)) {
            continue;
        }
        _nanosecondsPerIteration[name] = run.GetAdjustedRealTime() *
                                         benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                         benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (auto it = run.counters.find("allocs/iter"); it != run.counters.end()) {
            _allocationsPerIteration[name] = it->second.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nAgainst the baseline of the same run:\n");
    for (const Pair& pair : _pairs) {
        auto measured = _nanosecondsPerIteration.find(pair.measured);
        auto baseline = _nanosecondsPerIteration.find(pair.baseline);
        if (measured == _nanosecondsPerIteration.end() ||
            baseline == _nanosecondsPerIteration.end() || baseline->second <= 0) {
            continue;
        }
        const double ratio = measured->second / baseline->second;
        const bool met = pair.goal <= 0 || ratio <= pair.goal;
        _allMet = _allMet && met;
        if (pair.goal > 0) {
            std::printf("  %-40s %6.2fx %-32s (goal <= %gx: %s)\n", pair.measured.c_str(), ratio,
                        ("of " + pair.baseline).c_str(), pair.goal, met ? "met" : "MISSED");
        } else {
            std::printf("  %-40s %6.2fx %s\n", pair.measured.c_str(), ratio,
                        ("of " + pair.baseline).c_str());
        }
    }
    std::printf("\nHeap allocations per iteration:\n");
    for (const auto& [name, allocations] : _allocationsPerIteration) {
        std::printf("  %-40s %8.3f\n", name.c_str(), allocations);
    }
}

bool RunWithRatios(int argc, char** argv, int repetitions, std::vector<RatioReporter::Pair> pairs) {
    std::vector<char*> args(argv, argv + argc);
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repeat.data(), aggregatesOnly.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.AllGoalsMet();
}

}  // namespace Engine::Bench
