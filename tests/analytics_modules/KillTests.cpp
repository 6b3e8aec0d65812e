// The kill test: a forked client is SIGKILLed at random moments while it is handed events and
// uploads what earlier rounds left; restarted each round on the same queue. In the end the
// collector must have every event that was handed over more than 250 ms before its kill; repeats
// may only come from batches that were uploaded but not yet removed when a kill fell.
//
// Real time is unavoidable here (the promise is about the real worker, which stores within a
// few milliseconds of a hand-over), so the promise asked for is wide enough that a crowded CPU
// keeps it, and every wait is bounded: each round lasts at most half a second and the final
// drain at most 10 s.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "tests/engine/core/TempDirectory.h"
#include "tools/analytics-sink/Collector.h"

namespace Quorvel::Modules {
namespace {

constexpr int Rounds = 100;
constexpr std::int64_t PersistPromiseNs = 250'000'000;

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Handed {
    std::int64_t id;
    std::int64_t at;  // monotonic ns, just after the hand-over returned
};

// Set in the collector's process by SIGUSR1: from then on it takes everything.
volatile std::sig_atomic_t collectorTakesAll = 0;
void OnTakeAll(int) {
    collectorTakesAll = 1;
}

// The collector in a process of its own (its threads must not be forked into the clients):
// each event it accepts is appended to `received` before the client gets its answer. Until
// SIGUSR1 it answers a random third of the uploads 503, so the clients' queues fill up and
// have to outlive the kills (the client then waits a second, longer than a round).
pid_t StartCollector(const std::filesystem::path& received, int& port) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        std::signal(SIGUSR1, OnTakeAll);
        AnalyticsSink::Collector collector;
        auto random = std::make_shared<std::mt19937>(7);
        collector.AnswerWith([random] {
            if (collectorTakesAll) return 200;
            return std::uniform_int_distribution<int>(0, 2)(*random) == 0 ? 503 : 200;
        });
        FILE* out = std::fopen(received.c_str(), "a");
        collector.OnRequest([out](const AnalyticsSink::Collector::Request& request) {
            if (request.answered != 200) return;
            for (const auto& event : request.body["events"]) {
                std::fprintf(
                    out, "%lld\n",
                    static_cast<long long>(event["event_properties"]["n"].get<std::int64_t>()));
            }
            std::fflush(out);
        });
        int chosen = collector.Start();
        if (write(ready[1], &chosen, sizeof chosen) != sizeof chosen) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    port = 0;
    if (read(ready[0], &port, sizeof port) != sizeof port) port = 0;
    close(ready[0]);
    return pid;
}

Delivery::Deliverer::Options ClientOptions(const std::filesystem::path& queue, int port) {
    Delivery::Deliverer::Options options;
    options.queue = queue;
    options.format = std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(
        "http://127.0.0.1:" + std::to_string(port), "kill-test");
    options.requestTimeout = std::chrono::milliseconds(2000);
    return options;
}

// A client that hands over an event every 2 ms (ids from `firstId`), reporting each on `report`,
// until it is killed; it gives up by itself after a second. Each hand-over is a frame of its
// own, ending as the game's frames do.
[[noreturn]] void RunClient(const std::filesystem::path& queue, int port, std::int64_t firstId,
                            int report) {
    AmplitudeSDK::AmplitudeClient client(ClientOptions(queue, port), true);
    client.Initialize("kill-test");
    for (std::int64_t id = firstId; id < firstId + 500; ++id) {
        Foundation::Analytics::GenericAnalyticsEvent tap("tap");
        tap.AddParameter("n", id);
        client.LogEvent(tap.Share());
        const Handed handed{id, MonotonicNs()};
        AppLifecycle::FrameEnded();
        if (write(report, &handed, sizeof handed) != sizeof handed) _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    _exit(0);
}

TEST(AnalyticsKillTest, EveryEventHandedOverInTimeArrivesAfterRandomKills) {
    Engine::Testing::TempDirectory folder;
    const std::filesystem::path queue = folder.Path() / "queue.db";
    const std::filesystem::path received = folder.Path() / "received.txt";
    int port = 0;
    const pid_t collector = StartCollector(received, port);
    ASSERT_GT(collector, 0);
    ASSERT_GT(port, 0);

    std::mt19937 random(20261224);
    std::map<std::int64_t, std::int64_t> mustArrive;  // id -> its round
    std::int64_t handedTotal = 0;
    for (int round = 0; round < Rounds; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            RunClient(queue, port, std::int64_t{round} * 1000, report[1]);
        }
        close(report[1]);
        // Between a few milliseconds (often before the worker has stored anything) and half a
        // second (several uploads in).
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(3, 500)(random)));
        kill(child, SIGKILL);
        const std::int64_t killedAt = MonotonicNs();
        int status = 0;
        waitpid(child, &status, 0);
        Handed handed{};
        while (read(report[0], &handed, sizeof handed) == sizeof handed) {
            ++handedTotal;
            if (handed.at < killedAt - PersistPromiseNs) mustArrive[handed.id] = round;
        }
        close(report[0]);
    }

    // One last run on the same queue delivers what is left, then stops cleanly.
    kill(collector, SIGUSR1);
    const pid_t last = fork();
    ASSERT_GE(last, 0);
    if (last == 0) {
        AmplitudeSDK::AmplitudeClient client(ClientOptions(queue, port), true);
        client.Initialize("kill-test");
        for (int i = 0; i < 1000 && client.DelivererForTests()->Queued() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        client.Stop();
        _exit(client.DelivererForTests()->Queued() == 0 ? 0 : 3);
    }
    int lastStatus = 0;
    waitpid(last, &lastStatus, 0);
    kill(collector, SIGTERM);
    waitpid(collector, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(lastStatus) && WEXITSTATUS(lastStatus) == 0) << "the queue did not drain";

    std::map<std::int64_t, int> arrivals;
    std::ifstream in(received);
    for (long long id; in >> id;) ++arrivals[id];
    std::size_t missing = 0;
    for (const auto& [id, round] : mustArrive) {
        if (!arrivals.count(id)) {
            ++missing;
            ADD_FAILURE() << "event " << id << " of round " << round << " never arrived";
            if (missing > 5) break;
        }
    }
    // A repeat needs a kill between an upload and its removal: at most one batch per kill.
    std::size_t repeated = 0;
    std::set<std::int64_t> roundsWithRepeats;
    for (const auto& [id, count] : arrivals) {
        if (count > 1) {
            ++repeated;
            roundsWithRepeats.insert(id / 1000);
        }
        EXPECT_LE(count, Rounds) << id;
    }
    EXPECT_LE(repeated, static_cast<std::size_t>(Rounds) * 100);
    EXPECT_GT(mustArrive.size(), 100u) << "too few events old enough to test anything";
    std::printf(
        "handed %lld, %zu due before their kill, %zu arrived, %zu repeated (in %zu rounds)\n",
        static_cast<long long>(handedTotal), mustArrive.size(), arrivals.size(), repeated,
        roundsWithRepeats.size());
}

}  // namespace
}  // namespace Quorvel::Modules
