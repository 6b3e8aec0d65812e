#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analytics_modules/delivery/EventQueue.h"
#include "analytics_modules/delivery/HttpTransport.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::Delivery {

// Takes the events a client was handed, keeps them in its queue and delivers them, at least
// once, on two threads of its own: a storer, which sleeps until it is handed events and stores
// them at once (so a slow upload never keeps them from the disk), and an uploader, which sleeps
// until a batch is due or it is told to flush or stop, and sends to the service's upload
// endpoint or to a file of request bodies (the file transport). Nothing here runs on the main
// thread except Notify, WakeHanded, Flush and stopping. The storer opens the queue (creating
// its database on a first start) before its first round.
//
// A batch is due when the service's batch limit of events is queued (for a service that takes
// more than one a request), when the oldest queued event has waited `batchInterval`, at a flush
// (the app goes to the background) and at a stop (the app quits). A due round sends everything
// queued, batch after batch, as long as the service takes it.
class Deliverer {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::string service;          // "Amplitude", in log lines
        std::filesystem::path queue;  // the queue's database; empty: in memory
        std::size_t maxQueued = 10000;
        std::shared_ptr<const IUploadFormat> format;  // required
        std::shared_ptr<IHttpTransport> transport;    // null: libcurl
        std::function<Clock::time_point()> now;       // null: the steady clock
        std::function<double()> jitter;               // in [0, 1); null: random
        std::chrono::milliseconds batchInterval{30000};
        std::chrono::milliseconds requestTimeout{10000};
        bool debugLogging = false;
    };

    // Moves the JSON texts of the events handed over since the last call into `bodies`.
    using Drain = std::function<void(std::vector<std::string>& bodies)>;

    Deliverer(Options options, Drain drain);
    // Stops the worker (see Stop) when it still runs.
    ~Deliverer();
    Deliverer(const Deliverer&) = delete;
    Deliverer& operator=(const Deliverer&) = delete;

    void Start();
    // Events were handed over: the storer stores them once it is woken. Handing over wakes no
    // thread (a wake costs the caller several microseconds); WakeHanded does, once a frame.
    void Notify();
    // Wakes the storers that were handed events since the last call, if any: the frame loop
    // calls it once a frame, so an event is stored at most a frame after it was handed over.
    // One storer is woken from the caller's thread; it wakes the others.
    static void WakeHanded();
    // How many storers WakeHanded has woken so far (tests count them).
    static std::uint64_t WakesForTests();
    // The thread that opened the queue (a default id until it is opened).
    std::thread::id QueueOpenedOn() { return queue.OpenedOn(); }
    // The worker stores what was handed over, then sends what is queued (the app goes to the
    // background). Never waits.
    void Flush();
    // Ends the worker within `limit`: it stores what was handed over and sends what it can;
    // a transfer still running at three quarters of the limit is aborted. What was not
    // confirmed stays queued for the next start.
    void Stop(std::chrono::milliseconds limit = DefaultStopLimit);
    // The same for every running deliverer at once, within `limit` in all (the app quits).
    static void StopAll(std::chrono::milliseconds limit = DefaultStopLimit);

    // One round of the worker: stores what was handed over, then sends what is due. The
    // worker calls it; tests call it directly on their own clock (with `flush`, as at a
    // pause).
    void Step(bool flush = false);

    std::size_t Queued();
    // When the next upload may be tried (after a failure), and how many failed in a row.
    Clock::time_point NextAttempt() const { return nextAttempt; }
    int ConsecutiveFailures() const { return failures; }
    void SetDebugLogging(bool enabled) { debug = enabled; }

    static constexpr std::chrono::milliseconds DefaultStopLimit{2000};
    static constexpr std::chrono::milliseconds FirstRetry{1000};
    static constexpr std::chrono::milliseconds LongestRetry{300000};
    static constexpr std::chrono::milliseconds StoreRetry{1000};

private:
    void RunStorer();
    // The storers of the other running deliverers that were handed events.
    void WakeOthers();
    void RunUploader();
    void RequestStop(Clock::time_point uploadsEnd);
    bool WaitDone(Clock::time_point until);
    void Join();
    void Store();
    // Opens the queue; what an earlier run left is due at once.
    void OpenQueue();
    // Sends batches while the service takes them (all of the queue when `all`, else only
    // while a batch is due).
    void Deliver(bool all, std::optional<Clock::time_point> until);
    // One batch; false when the worker must stop trying for now.
    bool UploadOne(std::chrono::milliseconds timeout);
    bool Due();
    // When the uploader must wake by itself next (a due batch, a retry), if ever.
    std::optional<Clock::time_point> NextUpload();
    std::chrono::milliseconds Backoff() const;
    Clock::time_point Now() const;

    Options options;
    Drain drain;
    EventQueue queue;
    bool debug = false;

    // The storer's own.
    bool queueOpened = false;
    std::vector<std::string> unstored;  // handed over, not yet in the queue
    std::optional<Clock::time_point> storeRetryAt;
    // The uploader's own.
    Clock::time_point nextAttempt{};
    int failures = 0;
    std::size_t batchLimit = 0;

    std::mutex mutex;
    std::condition_variable wake;        // the storer's
    std::condition_variable uploadWake;  // the uploader's
    std::condition_variable doneChanged;
    std::optional<Clock::time_point> queuedSince;  // when the oldest unsent event was stored
    std::size_t unstoredCount = 0;
    bool started = false;
    bool handed = true;           // the first round looks at what was handed over before Start
    bool stored = true;           // the same for what an earlier run left
    bool flushPending = false;    // the storer passes it on once it has stored
    bool flushRequested = false;  // the uploader's
    bool stopRequested = false;
    bool done = false;
    Clock::time_point uploadsEnd{};
    std::thread storer;
    std::thread worker;  // the uploader
};

}  // namespace Quorvel::Modules::Delivery
