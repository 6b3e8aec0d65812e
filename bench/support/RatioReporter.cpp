/*
 * Runs the registered benchmarks several times and judges each measured one against its baseline
 * by the ratio of their median CPU times. RunWithRatios hands a RatioReporter to the library,
 * which calls ReportRuns as results arrive and Finalize once at the end. ReportRuns gathers
 * samples by benchmark name; Finalize prints them and settles whether the goals were met, so that
 * answer is meaningful only after the run.
 */
#include "bench/support/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Engine::Bench {

namespace {

// Nanoseconds in the unit that suits them.
std::string Time(double ns) {
    char text[32];
    // The unit is chosen before rounding: 1500 gives "1.500 us", while 999.999 still prints as
    // "1000.00 ns".
    if (ns >= 1e6) {
        std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
    } else if (ns >= 1e3) {
        std::snprintf(text, sizeof text, "%.3f us", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ns", ns);
    }
    return text;
}

// Takes a copy because it sorts. Needs at least one value; an even count averages the middle two,
// so {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // Every repetition is kept for the ratios; the table shows the aggregates when there are
    // any (the median and the spread of the repetitions), else the one run.
    std::vector<Run> shown;
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
            Samples& samples = _samples[run.run_name.str()];
            // The adjusted time is per iteration in the run's own unit, so 2.5 us becomes 2.5 *
            // 1e9 / 1e6 = 2500 ns.
            samples.nanoseconds.push_back(run.GetAdjustedCPUTime() *
                                          benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                          benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (auto it = run.counters.find("allocs/iter"); it != run.counters.end()) {
                // Each repetition overwrites the one before, so the last one's count is reported.
                samples.allocations = it->second.value;
            }
        }
        if (run.run_type == Run::RT_Aggregate) shown.push_back(run);
    }
    ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nCPU time per iteration, median [fastest, slowest] of the repetitions:\n");
    for (const auto& [name, samples] : _samples) {
        // Dereferencing low and high needs a non-empty list, which holds because ReportRuns adds a
        // time whenever it creates an entry.
        const auto [low, high] =
            std::minmax_element(samples.nanoseconds.begin(), samples.nanoseconds.end());
        std::printf("  %-48s %12s [%s, %s]\n", name.c_str(),
                    Time(Median(samples.nanoseconds)).c_str(), Time(*low).c_str(),
                    Time(*high).c_str());
    }
    std::printf("\nAgainst the baseline of the same run (ratio of the medians [range]):\n");
    for (const Pair& pair : _pairs) {
        auto measured = _samples.find(pair.measured);
        auto baseline = _samples.find(pair.baseline);
        // A pair with either side not run, for instance because of a filter, is skipped and cannot
        // fail the goals.
        if (measured == _samples.end() || baseline == _samples.end()) continue;
        const double base = Median(baseline->second.nanoseconds);
        if (base <= 0) continue;
        const double ratio = Median(measured->second.nanoseconds) / base;
        // The range pairs the slowest with the fastest either way round.
        const auto [mLow, mHigh] = std::minmax_element(measured->second.nanoseconds.begin(),
                                                       measured->second.nanoseconds.end());
        const auto [bLow, bHigh] = std::minmax_element(baseline->second.nanoseconds.begin(),
                                                       baseline->second.nanoseconds.end());
        // A goal of zero or less means the ratio is only printed.
        const bool met = pair.goal <= 0 || ratio <= pair.goal;
        _allMet = _allMet && met;
        // With measured times of 10 to 12 ns and a baseline of 4 to 5 ns, the range is 10/5 = 2.00
        // to 12/4 = 3.00.
        std::printf("  %-48s %6.2fx [%.2f, %.2f] of %s", pair.measured.c_str(), ratio,
                    *mLow / *bHigh, *mHigh / *bLow, pair.baseline.c_str());
        if (pair.goal > 0) std::printf(" (goal <= %gx: %s)", pair.goal, met ? "met" : "MISSED");
        std::printf("\n");
    }
    std::printf("\nHeap allocations per iteration (every malloc, C libraries included):\n");
    for (const auto& [name, samples] : _samples) {
        if (samples.allocations >= 0) {
            std::printf("  %-48s %8.3f\n", name.c_str(), samples.allocations);
        }
    }
}

bool RunWithRatios(int argc, char** argv, int repetitions, std::vector<RatioReporter::Pair> pairs) {
    std::vector<char*> args(argv, argv + argc);
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    // Goes right after the program name, so a repetitions flag on the command line is parsed later
    // and wins. `repeat` has to outlive the parsing, since `args` only points into it.
    args.insert(args.begin() + 1, repeat.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.AllGoalsMet();
}

}  // namespace Engine::Bench
