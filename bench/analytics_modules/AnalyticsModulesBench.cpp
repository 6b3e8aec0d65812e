// One game event sent through AppHost::Analytics() to the three analytics modules (their real
// clients, delivering to files from their worker threads), against the same event through the
// facade with no module registered. The main thread's part is what is timed: the modules only
// hand the event to their client (a record written into its inbox). Goal: at most 3x.
//
// The game sends a few events a second and the workers keep up, so the events go in batches
// of 128, and between two batches the timer stops while the workers take what was handed
// over and deliver it (the no-module case stops the same way, with nothing to wait for). The
// allocation count covers every thread, the workers' serializing and storing included.
//
// And the worker's sustained rate against the loopback collector: events handed to the
// Amplitude client, stored, uploaded in batches and removed, per second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/SharedClient.h"
#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "analytics_modules/amplitude/AmplitudeServiceInitializer.h"
#include "analytics_modules/appsflyer/AppsFlyerClient.h"
#include "analytics_modules/appsflyer/AppsFlyerServiceInitializer.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "analytics_modules/facebook/FacebookClient.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/FinishLevelEvent.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/ioc/IServiceContainer.h"
#include "tools/analytics-sink/Collector.h"

namespace {

using namespace Quorvel;
using namespace Quorvel::Foundation;

using Engine::Bench::LevelResult;

std::filesystem::path BenchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("spotdiff-analytics-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The host with its logging mask off and nothing registered.
void ConfigureHost() {
    static bool configured = false;
    if (configured) return;
    configured = true;
    AppHostSettings::UseResources([](std::string_view name) -> std::optional<std::string> {
        if (name == AppHostSettings::AssetName) {
            return std::string(R"({"initializers": [], "debugLoggingMask": 0})");
        }
        return std::nullopt;
    });
    AppHost::Configure();
}

// The three modules as the shipped pipeline brings them up (AppsFlyer, Amplitude, Facebook),
// their clients delivering to files in a temporary folder.
void RegisterModules() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ConfigureHost();
    Modules::Delivery::ClientEnvironment::Configure(BenchFolder());
    Engine::ManualClock clock;
    Engine::Scheduler scheduler(clock);
    Engine::ScopedScheduler scope(scheduler);
    Modules::AppsFlyer::AppsFlyerServiceInitializer appsFlyer({"bench", "", false});
    Modules::AmplitudeSDK::AmplitudeServiceInitializer amplitude({"", true});
    Modules::Facebook::FacebookServiceInitializer facebook({false});
    for (Initialization::IInitializer* step :
         std::initializer_list<Initialization::IInitializer*>{&appsFlyer, &amplitude, &facebook}) {
        Engine::Task<> task = step->Initialize();
        if (!task.IsCompletedSuccessfully()) std::abort();
    }
}

constexpr int Batch = 128;

// Wakes the three clients' workers and waits, without sleeping, until each has taken what was
// handed over and delivered it. A sleep would let the main thread wake on another core with
// cold caches, and a worker still writing (its fsync's interrupts land on any core) would be
// timed as the main thread's: neither is the hand-over.
void LetTheWorkersCatchUp() {
    if (!AppHost::ServiceContainer()->GetServices<Analytics::IAnalyticsService>()) return;
    static const auto amplitude = std::dynamic_pointer_cast<Modules::AmplitudeSDK::AmplitudeClient>(
        Modules::SharedClient<Modules::AmplitudeSDK::IAmplitudeClient>::Get());
    static const auto appsFlyer = std::dynamic_pointer_cast<Modules::AppsFlyer::AppsFlyerClient>(
        Modules::SharedClient<Modules::AppsFlyer::IAppsFlyerClient>::Get());
    static const auto facebook = std::dynamic_pointer_cast<Modules::Facebook::FacebookClient>(
        Modules::SharedClient<Modules::Facebook::IFacebookClient>::Get());
    if (!amplitude || !appsFlyer || !facebook) std::abort();
    const auto busy = [](Modules::Delivery::QueuedClient& client) {
        return client.Pending() || client.DelivererForTests()->Queued() > 0;
    };
    while (busy(*amplitude) || busy(*appsFlyer) || busy(*facebook)) {
        amplitude->Flush();
        appsFlyer->Flush();
        facebook->Flush();
        std::this_thread::yield();
    }
}

void Send(benchmark::State& state) {
    const std::uint64_t before = Engine::Bench::AllocationCount();
    std::uint64_t mainAllocations = 0;  // while timed
    std::uint64_t mainBefore = Engine::Bench::ThreadAllocationCount();
    int level = 0;
    for (auto _ : state) {
        Engine::Bench::SendFinishLevel(++level);
        if (level % Batch == 0) {
            state.PauseTiming();
            mainAllocations += Engine::Bench::ThreadAllocationCount() - mainBefore;
            LetTheWorkersCatchUp();
            mainBefore = Engine::Bench::ThreadAllocationCount();
            state.ResumeTiming();
        }
    }
    mainAllocations += Engine::Bench::ThreadAllocationCount() - mainBefore;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Engine::Bench::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    // The main thread's own: the facade's event, and nothing from the modules.
    state.counters["main allocs/iter"] = benchmark::Counter(static_cast<double>(mainAllocations),
                                                            benchmark::Counter::kAvgIterations);
}

// The host is process-wide: the facade alone runs first, and the modules are registered
// after it, so the no-module case is measured before any module exists.
void SendWithNoModule(benchmark::State& state) {
    ConfigureHost();
    if (AppHost::ServiceContainer()->GetServices<Analytics::IAnalyticsService>()) {
        state.SkipWithError("modules are already registered");
        return;
    }
    Send(state);
}
BENCHMARK(SendWithNoModule)->Iterations(10000);

void SendThroughThreeModules(benchmark::State& state) {
    RegisterModules();
    Send(state);
}
BENCHMARK(SendThroughThreeModules)->Iterations(10000);

// The worker's rate: 20,000 events handed over, then the worker's rounds until all are
// uploaded to the collector (stored, sent in batches of 100, removed).
void WorkerUploadRate(benchmark::State& state) {
    AnalyticsSink::Collector collector;
    if (collector.Start() == 0) {
        state.SkipWithError("the collector could not listen");
        return;
    }
    constexpr int Events = 20000;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Modules::Delivery::Deliverer::Options options;
        options.queue = BenchFolder() / ("rate-" + std::to_string(round++) + ".db");
        options.format = std::make_shared<Modules::AmplitudeSDK::AmplitudeUploadFormat>(
            collector.BaseUrl(), "bench");
        Modules::AmplitudeSDK::AmplitudeClient client(options, false);
        client.Initialize("bench");
        for (int i = 0; i < Events; ++i) {
            Analytics::AnalyticsParameters parameters;
            parameters.Add("level_id", i);
            parameters.Add("result", LevelResult::Won);
            client.LogEvent("finish_level", parameters);
        }
        state.ResumeTiming();
        Modules::Delivery::Deliverer& deliverer = *client.DelivererForTests();
        for (int i = 0; i < 1000; ++i) {
            deliverer.Step();
            if (deliverer.Queued() == 0) break;
        }
        state.PauseTiming();
        if (deliverer.Queued() != 0) state.SkipWithError("the queue did not drain");
        state.ResumeTiming();
    }
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(Events) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(WorkerUploadRate)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const bool met = Engine::Bench::RunWithRatios(
        argc, argv, 10,
        {{"SendThroughThreeModules/iterations:10000", "SendWithNoModule/iterations:10000", 3.0}});
    // The clients finish their writing, then their files go.
    Modules::AppLifecycle::Quitting().Raise();
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
    return met ? 0 : 1;
}
