// One game event sent through AppHost::Analytics() to the three analytics modules (their real
// clients, storing and delivering to files on their worker threads), and the same event through
// the facade with no module registered. The main thread's part is what is timed: the modules
// only put the event's shared record into their client's list. Goal: the modules add at most
// 2 us per event to the main thread, their frame-end wake included, and no I/O there (its read
// and write calls are counted from /proc/thread-self/io around the sends). What they add is the
// median with the modules less the median of the same sending with none: a lone event after a
// sleep runs on cold caches, and reading the thread's clock is itself a system call here, so
// the facade alone costs several microseconds that no module can take away.
//
// Sending wakes no thread: the frame's end (AppLifecycle::FrameEnded, called by the frame
// loop) wakes one storer when the frame handed anything over, and the main thread pays for that
// wake. So each burst below ends as a frame does, and its wake is timed with its events. Two
// ways of sending: in bursts of 128 in one frame, the timer stopped between bursts while the
// workers catch up; and one event a frame with the workers asleep, as the game sends them (a
// few a minute), where the whole wake falls on that one event.
//
// And the worker's sustained rate against the loopback collector: events handed to the
// Amplitude client, stored, uploaded in batches and removed, per second.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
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
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/ioc/IServiceContainer.h"
#include "tools/analytics-sink/Collector.h"

namespace {

using namespace Quorvel;
using namespace Quorvel::Foundation;

using Engine::Bench::LevelResult;

constexpr double GoalNanosecondsPerEvent = 2000;

std::int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// This thread's read and write calls so far.
std::int64_t ThreadIoCalls() {
    std::ifstream in("/proc/thread-self/io");
    std::int64_t calls = 0;
    for (std::string name; in >> name;) {
        std::int64_t value = 0;
        in >> value;
        if (name == "syscr:" || name == "syscw:") calls += value;
    }
    return calls;
}

// Per benchmark: the main thread's CPU time per event of each repetition, and its I/O calls.
struct MainThreadFigures {
    std::vector<double> nanoseconds;  // sending and the frame ends, per event
    std::vector<double> frameEndNs;   // the frame end alone, per frame
    std::int64_t ioCalls = 0;
};
std::map<std::string, MainThreadFigures>& Figures() {
    static std::map<std::string, MainThreadFigures> figures;
    return figures;
}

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

// The I/O calls that reading the counters itself makes, measured once.
std::int64_t CounterReadingCalls() {
    static const std::int64_t calls = [] {
        const std::int64_t first = ThreadIoCalls();
        return ThreadIoCalls() - first;
    }();
    return calls;
}

// Sends events, `burst` a frame, stopping the timer between frames until the workers have
// taken and stored them; with a burst of one it also lets them fall asleep again first.
void Send(benchmark::State& state, const std::string& name, int burst) {
    const std::uint64_t before = Engine::Bench::AllocationCount();
    std::uint64_t mainAllocations = 0;  // while timed
    std::int64_t cpu = 0;
    std::int64_t io = 0;
    std::int64_t events = 0;
    std::int64_t frameEnds = 0;
    std::int64_t frameEndCpu = 0;
    CounterReadingCalls();
    std::uint64_t mainBefore = Engine::Bench::ThreadAllocationCount();
    std::int64_t ioBefore = ThreadIoCalls();
    std::int64_t cpuBefore = ThreadCpuNs();
    int level = 0;
    for (auto _ : state) {
        Engine::Bench::SendFinishLevel(++level);
        ++events;
        if (level % burst == 0) {
            const std::int64_t frameEndStart = ThreadCpuNs();
            Modules::AppLifecycle::FrameEnded();
            const std::int64_t frameEndStop = ThreadCpuNs();
            frameEndCpu += frameEndStop - frameEndStart;
            ++frameEnds;
            state.PauseTiming();
            cpu += frameEndStop - cpuBefore;
            io += ThreadIoCalls() - ioBefore - CounterReadingCalls();
            mainAllocations += Engine::Bench::ThreadAllocationCount() - mainBefore;
            LetTheWorkersCatchUp();
            // Asleep again, as between two of the game's events.
            if (burst == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
            mainBefore = Engine::Bench::ThreadAllocationCount();
            ioBefore = ThreadIoCalls();
            cpuBefore = ThreadCpuNs();
            state.ResumeTiming();
        }
    }
    cpu += ThreadCpuNs() - cpuBefore;
    io += std::max<std::int64_t>(0, ThreadIoCalls() - ioBefore - CounterReadingCalls());
    mainAllocations += Engine::Bench::ThreadAllocationCount() - mainBefore;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Engine::Bench::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    // The main thread's own: the facade's event, and nothing from the modules.
    state.counters["main allocs/iter"] = benchmark::Counter(static_cast<double>(mainAllocations),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["main io calls"] = static_cast<double>(io);
    MainThreadFigures& figures = Figures()[name];
    figures.nanoseconds.push_back(static_cast<double>(cpu) / static_cast<double>(events));
    if (frameEnds > 0) {
        figures.frameEndNs.push_back(static_cast<double>(frameEndCpu) /
                                     static_cast<double>(frameEnds));
    }
    figures.ioCalls += io;
}

// The host is process-wide: the facade alone runs first, and the modules are registered
// after it, so the no-module cases are measured before any module exists.
void SendWithNoModuleIn(benchmark::State& state, const std::string& name, int burst) {
    ConfigureHost();
    if (AppHost::ServiceContainer()->GetServices<Analytics::IAnalyticsService>()) {
        state.SkipWithError("modules are already registered");
        return;
    }
    Send(state, name, burst);
}
void SendWithNoModule(benchmark::State& state) {
    SendWithNoModuleIn(state, "SendWithNoModule", 128);
}
BENCHMARK(SendWithNoModule)->Iterations(10000);

void SendOneAtATimeWithNoModule(benchmark::State& state) {
    SendWithNoModuleIn(state, "SendOneAtATimeWithNoModule", 1);
}
BENCHMARK(SendOneAtATimeWithNoModule)->Iterations(300);

void SendThroughThreeModules(benchmark::State& state) {
    RegisterModules();
    Send(state, "SendThroughThreeModules", 128);
}
BENCHMARK(SendThroughThreeModules)->Iterations(10000);

void SendOneAtATimeToSleepingWorkers(benchmark::State& state) {
    RegisterModules();
    Send(state, "SendOneAtATimeToSleepingWorkers", 1);
}
BENCHMARK(SendOneAtATimeToSleepingWorkers)->Iterations(300);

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
            Analytics::GenericAnalyticsEvent event("finish_level");
            event.AddParameter("level_id", i);
            event.AddParameter("result", LevelResult::Won);
            client.LogEvent(event.Share());
        }
        state.ResumeTiming();
        Modules::Delivery::Deliverer& deliverer = *client.DelivererForTests();
        for (int i = 0; i < 1000; ++i) {
            deliverer.Step(true);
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
    bool met = Engine::Bench::RunWithRatios(
        argc, argv, 10,
        {{"SendThroughThreeModules/iterations:10000", "SendWithNoModule/iterations:10000", 0}});
    std::printf(
        "Main thread per event with its frame's end, median [fastest, slowest] of the "
        "repetitions; the frame end alone (median, per frame); its I/O calls:\n");
    std::map<std::string, double> medians;
    for (auto& [name, figures] : Figures()) {
        std::vector<double>& ns = figures.nanoseconds;
        if (ns.empty()) continue;
        std::sort(ns.begin(), ns.end());
        const double median = ns[ns.size() / 2];
        medians[name] = median;
        std::vector<double>& frameEnd = figures.frameEndNs;
        std::sort(frameEnd.begin(), frameEnd.end());
        const double frameEndMedian = frameEnd.empty() ? 0 : frameEnd[frameEnd.size() / 2];
        std::printf("  %-34s %8.0f ns [%.0f, %.0f], frame end %.0f ns, %lld I/O calls\n",
                    name.c_str(), median, ns.front(), ns.back(), frameEndMedian,
                    static_cast<long long>(figures.ioCalls));
    }
    std::printf("What the modules add per event, frame end included (goal <= %.0f ns, no I/O):\n",
                GoalNanosecondsPerEvent);
    for (const auto& [modules, none] :
         {std::pair{"SendThroughThreeModules", "SendWithNoModule"},
          std::pair{"SendOneAtATimeToSleepingWorkers", "SendOneAtATimeWithNoModule"}}) {
        if (!medians.count(modules) || !medians.count(none)) continue;
        const double added = medians[modules] - medians[none];
        const bool ok = added <= GoalNanosecondsPerEvent && Figures()[modules].ioCalls == 0;
        met = met && ok;
        std::printf("  %-34s %8.0f ns: %s\n", modules, added, ok ? "met" : "MISSED");
    }
    // The clients finish their writing, then their files go.
    Modules::AppLifecycle::Quitting().Raise();
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
    return met ? 0 : 1;
}
