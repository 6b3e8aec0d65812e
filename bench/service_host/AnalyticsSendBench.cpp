// One game event sent through AppHost::Analytics() to three registered services, with the
// logging mask off, against building the same parameters and calling the three services
// directly. Counters: heap allocations per event on each path.
//
// Each path is one out-of-line function, so an instruction count of exactly one event can be
// taken on a noisy machine, one path at a time:
//     valgrind --tool=callgrind --toggle-collect='*SendThroughAppHost*' service_host_bench
//         --benchmark_repetitions=1 --benchmark_filter=SendThroughAppHost
// (likewise SendDirectly), then divide the inclusive cost of the calls into SendFinishLevel
// (or SendOneDirectly) by their count (the calls= lines of the callgrind output).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FinishLevelEvent.h"
#include "bench/support/RatioReporter.h"
#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/ioc/ServiceContainerExtension.h"

namespace {

using namespace Quorvel::Foundation;
using namespace Quorvel::Foundation::Analytics;

using Engine::Bench::LevelResult;

// Stands in for an analytics module: reads the event so the work cannot be skipped.
struct SinkService final : IAnalyticsService {
    void SendEvent(const IAnalyticsEvent& e) override {
        seen += e.Parameters().size() + e.Key().size();
    }
    std::size_t seen = 0;
};

std::vector<std::shared_ptr<SinkService>>& Services() {
    static std::vector<std::shared_ptr<SinkService>> services = [] {
        AppHostSettings::UseResources([](std::string_view name) -> std::optional<std::string> {
            if (name == AppHostSettings::AssetName) {
                return std::string(R"({"initializers": [], "debugLoggingMask": 0})");
            }
            return std::nullopt;
        });
        AppHost::Configure();
        std::vector<std::shared_ptr<SinkService>> made;
        for (int i = 0; i < 3; ++i) {
            auto service = std::make_shared<SinkService>();
            IoC::ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(),
                                                                    service)
                .BindTo<IAnalyticsService>()
                .Add();
            made.push_back(service);
        }
        return made;
    }();
    return services;
}

// Counts the heap allocations of the timed loop and reports them per iteration (one event).
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state)
        : _state(state), _start(Engine::Bench::AllocationCount()) {}
    ~AllocationScope() {
        _state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(Engine::Bench::AllocationCount() - _start),
                               benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& _state;
    std::uint64_t _start;
};

[[gnu::noinline]] void SendOneDirectly(const std::vector<std::shared_ptr<SinkService>>& services,
                                       int level) {
    GenericAnalyticsEvent event("finish_level");
    event.AddParameter("level_id", level);
    event.AddParameter("result", LevelResult::Won);
    event.AddParameter("time_left", 12.5f);
    for (const std::shared_ptr<SinkService>& service : services) service->SendEvent(event);
    benchmark::DoNotOptimize(event);
}

void SendThroughAppHost(benchmark::State& state) {
    std::vector<std::shared_ptr<SinkService>>& services = Services();
    int level = 0;
    AllocationScope allocations(state);
    for (auto _ : state) Engine::Bench::SendFinishLevel(++level);
    benchmark::DoNotOptimize(services.front()->seen);
}
BENCHMARK(SendThroughAppHost);

void SendDirectly(benchmark::State& state) {
    std::vector<std::shared_ptr<SinkService>>& services = Services();
    int level = 0;
    AllocationScope allocations(state);
    for (auto _ : state) SendOneDirectly(services, ++level);
    benchmark::DoNotOptimize(services.front()->seen);
}
BENCHMARK(SendDirectly);

}  // namespace

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(argc, argv, 10,
                                        {{"SendThroughAppHost", "SendDirectly", 2.0}})
               ? 0
               : 1;
}
