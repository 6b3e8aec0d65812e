// The kill test: a forked client is SIGKILLed at random moments while it is handed events and
// uploads what earlier rounds left; restarted each round on the same queue. In the end the
// collector must have every event the client saw stored before its kill (its worker's own
// "stored N events" lines, read in the child while it runs), and repeats may only come from
// batches that were uploaded but not yet removed when a kill fell: at most one batch per kill.
//
// What is asserted does not depend on how fast anything runs: an event counts once the client
// itself has seen it stored, however late that is. How soon the worker stores after a hand-over
// is a matter of speed; it is measured by the analytics benchmark (a hand-over to sleeping
// workers, timed until they have stored), and here it is only printed: how many events handed
// over more than 250 ms before their kill had not been seen stored. No real-time width is safe
// to assert: on a machine crowded enough, the storer is not scheduled for seconds. Every wait
// is bounded: each round lasts at most half a second and the final drain at most a minute.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "engine/core/Log.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "tests/engine/core/TempDirectory.h"
#include "tools/analytics-sink/Collector.h"

namespace Quorvel::Modules {
namespace {

constexpr int Rounds = 100;
constexpr std::int64_t EventsPerRound = 500;
constexpr std::size_t BatchLimit = 100;  // the Amplitude upload format's
constexpr std::int64_t LatePromiseNs = 250'000'000;

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// What a client tells the test, one record a write (small enough that the two threads' writes
// never interleave).
struct Report {
    enum class Kind : std::int64_t { Handed, Stored };
    Kind kind;
    std::int64_t value;  // Handed: the event's id; Stored: how many of this run's events
    std::int64_t at;     // monotonic ns: Handed, just after the hand-over returned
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
    // Longer than any round, so a slow answer never makes the client send a batch twice
    // without a kill; the final drain outlasts it.
    options.requestTimeout = std::chrono::milliseconds(10000);
    // Every event of every round fits: dropping the oldest would lose events for good.
    options.maxQueued = 100000;
    return options;
}

// Adds up the worker's "[Amplitude] stored N events" lines captured so far, from `seen` on.
std::int64_t CountStored(const Engine::Log::Capture& capture, std::size_t& seen,
                         std::int64_t stored) {
    const std::vector<Engine::Log::Line> lines = capture.Lines();
    for (; seen < lines.size(); ++seen) {
        const std::string& text = lines[seen].text;
        const std::size_t at = text.find("] stored ");
        if (at == std::string::npos || !text.ends_with(" events")) continue;
        stored += std::stoll(text.substr(at + 9));
    }
    return stored;
}

// A client that hands over an event every 2 ms (ids from `firstId`), reporting each on `report`,
// until it is killed; it gives up by itself after a second. Each hand-over is a frame of its
// own, ending as the game's frames do. A thread of its own reports how many of them the worker
// has stored: the worker stores in the order they were handed over, so N stored are the first N.
[[noreturn]] void RunClient(const std::filesystem::path& queue, const std::filesystem::path& logs,
                            int port, std::int64_t firstId, int report) {
    Engine::Log::Init(logs, false);
    Engine::Log::Capture capture;
    std::thread([&capture, report] {
        std::size_t seen = 0;
        std::int64_t stored = 0;
        for (;;) {
            const std::int64_t now = CountStored(capture, seen, stored);
            if (now != stored) {
                stored = now;
                const Report line{Report::Kind::Stored, stored, MonotonicNs()};
                if (write(report, &line, sizeof line) != sizeof line) _exit(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
    AmplitudeSDK::AmplitudeClient client(ClientOptions(queue, port), true);
    // The worker then says how many events it stored, right after they were committed.
    client.SetDebugLogging(true);
    client.Initialize("kill-test");
    for (std::int64_t id = firstId; id < firstId + EventsPerRound; ++id) {
        Foundation::Analytics::GenericAnalyticsEvent tap("tap");
        tap.AddParameter("n", id);
        client.LogEvent(tap.Share());
        const Report handed{Report::Kind::Handed, id, MonotonicNs()};
        AppLifecycle::FrameEnded();
        if (write(report, &handed, sizeof handed) != sizeof handed) _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Killed long before: a round lasts at most half a second.
    _exit(0);
}

TEST(AnalyticsKillTest, EveryStoredEventArrivesAfterRandomKills) {
    Engine::Testing::TempDirectory folder;
    const std::filesystem::path queue = folder.Path() / "queue.db";
    const std::filesystem::path received = folder.Path() / "received.txt";
    int port = 0;
    const pid_t collector = StartCollector(received, port);
    ASSERT_GT(collector, 0);
    ASSERT_GT(port, 0);

    std::mt19937 random(20261224);
    std::map<std::int64_t, int> mustArrive;  // id -> its round
    std::int64_t handedTotal = 0;
    std::size_t lateTotal = 0;  // handed over 250 ms before the kill, not seen stored
    for (int round = 0; round < Rounds; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const std::int64_t firstId = std::int64_t{round} * 1000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            RunClient(queue, folder.Path(), port, firstId, report[1]);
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
        std::int64_t stored = 0;
        std::vector<std::int64_t> old;  // handed over more than 250 ms before the kill
        Report line{};
        while (read(report[0], &line, sizeof line) == sizeof line) {
            if (line.kind == Report::Kind::Stored) {
                stored = std::max(stored, line.value);
                continue;
            }
            ++handedTotal;
            if (line.at < killedAt - LatePromiseNs) old.push_back(line.value);
        }
        close(report[0]);
        ASSERT_LE(stored, EventsPerRound) << "round " << round << " stored more than it was handed";
        for (std::int64_t id = firstId; id < firstId + stored; ++id) mustArrive[id] = round;
        for (std::int64_t id : old) lateTotal += id >= firstId + stored ? 1 : 0;
    }

    // One last run on the same queue delivers what is left, then stops cleanly.
    kill(collector, SIGUSR1);
    const pid_t last = fork();
    ASSERT_GE(last, 0);
    if (last == 0) {
        AmplitudeSDK::AmplitudeClient client(ClientOptions(queue, port), true);
        client.Initialize("kill-test");
        for (int i = 0; i < 6000 && client.DelivererForTests()->Queued() > 0; ++i) {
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
            ADD_FAILURE() << "event " << id << " of round " << round
                          << " was stored but never arrived";
            if (missing > 5) break;
        }
    }
    // A repeat needs a kill between an upload and its removal: at most one batch per kill, and
    // an event is sent again at most once for each kill from its own round on.
    std::size_t extra = 0;
    std::set<std::int64_t> roundsWithRepeats;
    for (const auto& [id, count] : arrivals) {
        EXPECT_LT(id % 1000, EventsPerRound) << id << " was never handed over";
        const std::int64_t round = id / 1000;
        if (count > 1) roundsWithRepeats.insert(round);
        extra += static_cast<std::size_t>(count - 1);
        EXPECT_LE(count - 1, Rounds - round) << id << " arrived " << count << " times";
    }
    EXPECT_LE(extra, static_cast<std::size_t>(Rounds) * BatchLimit);
    EXPECT_GT(mustArrive.size(), 100u) << "too few events stored to test anything";
    std::printf(
        "handed %lld, %zu seen stored before their kill, %zu arrived, %zu extra arrivals (in %zu "
        "rounds); %zu handed over 250 ms before their kill were not seen stored\n",
        static_cast<long long>(handedTotal), mustArrive.size(), arrivals.size(), extra,
        roundsWithRepeats.size(), lateTotal);
}

}  // namespace
}  // namespace Quorvel::Modules
