#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics_modules/delivery/EventQueue.h"
#include "analytics_modules/delivery/HttpTransport.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::Delivery {

// Takes the events a client was handed, keeps them in its queue and delivers them, at least
// once, on worker threads of its own: to a file of lines, or to the service's upload endpoint
// with retries. With an endpoint, one thread stores what was handed over every poll interval
// while another uploads, so a slow upload never delays storing. The main thread only hands
// events over (the client's inbox); nothing here runs on it except Start, Wake and Stop.
class Deliverer {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::string service;           // "Amplitude", in log lines
        std::filesystem::path queue;   // the queue's database; empty: in memory
        std::filesystem::path lines;   // the file transport's output; empty: none
        std::size_t maxQueued = 10000;
        std::shared_ptr<const IUploadFormat> format;  // null: the file transport
        std::shared_ptr<IHttpTransport> transport;    // null: libcurl
        std::function<Clock::time_point()> now;       // null: the steady clock
        std::function<double()> jitter;               // in [0, 1); null: random
        std::chrono::milliseconds poll{50};           // how often the inbox is looked at
        std::chrono::milliseconds requestTimeout{10000};
        bool debugLogging = false;
    };

    // Moves the events handed over since the last call into `lines`, as their JSON texts.
    using Drain = std::function<void(std::vector<std::string>& lines)>;

    Deliverer(Options options, Drain drain);
    // Stops the worker (see Stop) when it still runs.
    ~Deliverer();
    Deliverer(const Deliverer&) = delete;
    Deliverer& operator=(const Deliverer&) = delete;

    void Start();
    // Asks the worker to store and deliver now (the app goes to the background).
    void Wake();
    // Delivers what it can within `limit`, then ends the worker. What is left stays queued.
    void Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    // One round of the worker: stores what was handed over, then delivers what is due. The
    // worker calls it; tests call it directly on their own clock.
    void Step();

    std::size_t Queued();
    // When the next upload may be tried (after a failure), and how many failed in a row.
    Clock::time_point NextAttempt() const { return nextAttempt; }
    int ConsecutiveFailures() const { return failures; }
    void SetDebugLogging(bool enabled) { debug = enabled; }
    // Whether the events go to an upload endpoint (else to the file of lines).
    bool Uploads() const { return options.format != nullptr; }

    static constexpr std::chrono::milliseconds FirstRetry{1000};
    static constexpr std::chrono::milliseconds LongestRetry{300000};

private:
    void Run();
    void RunStorer();
    void Upload();
    void Store();
    void WriteLines();
    // One batch; false when the worker must stop trying for now.
    bool UploadOne(std::chrono::milliseconds timeout);
    std::chrono::milliseconds Backoff() const;
    Clock::time_point Now() const;

    Options options;
    Drain drain;
    EventQueue queue;
    bool debug = false;

    Clock::time_point nextAttempt{};
    int failures = 0;
    std::size_t batchLimit = 0;
    Clock::time_point stopDeadline{};

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable storerWake;
    bool wakeRequested = false;
    bool stopping = false;
    bool storerStopping = false;
    std::thread worker;
    std::thread storer;
};

}  // namespace Quorvel::Modules::Delivery
