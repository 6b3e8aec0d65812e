// One game event sent through AppHost::Analytics() to three registered services, with the
// logging mask off, against building the same parameters and calling the three services
// directly. Counters: allocations per event on each path.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/ioc/ServiceContainerExtension.h"

// GCC pairs the replaced operators with their malloc/free bodies after inlining and warns about
// a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Quorvel::Foundation;
using namespace Quorvel::Foundation::Analytics;

enum class LevelResult { Won, Lost };
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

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

void BM_SendThroughAppHost(benchmark::State& state) {
    Services();
    int level = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        AppHost::Analytics()
            ->CreateEvent("finish_level")
            ->AddParameter("level_id", ++level)
            .AddParameter("result", LevelResult::Won)
            .AddParameter("time_left", 12.5f)
            .Send();
    }
    state.counters["allocs/event"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SendThroughAppHost);

void BM_SendDirectly(benchmark::State& state) {
    std::vector<std::shared_ptr<SinkService>>& services = Services();
    int level = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        GenericAnalyticsEvent event("finish_level");
        event.AddParameter("level_id", ++level);
        event.AddParameter("result", LevelResult::Won);
        event.AddParameter("time_left", 12.5f);
        for (const std::shared_ptr<SinkService>& service : services) service->SendEvent(event);
        benchmark::DoNotOptimize(event);
    }
    state.counters["allocs/event"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SendDirectly);

}  // namespace

BENCHMARK_MAIN();
