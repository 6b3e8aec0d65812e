#include "analytics_modules/delivery/Deliverer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <random>

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

// The deliverers whose worker runs, for StopAll. Never destroyed: the clients are process-wide
// and their threads may still run while the statics of this library are torn down at exit.
struct Running {
    std::mutex mutex;
    std::vector<Deliverer*> list;
};
Running& TheRunning() {
    static Running* running = new Running;
    return *running;
}

// Set when a running client is handed events; the frame's WakeHanded looks at it.
std::atomic<bool> wakeDue{false};

// Rung with the storer WakeHanded wakes; that storer wakes the other clients' storers, so the
// main thread pays for one wake a frame, not one per client.
std::atomic<bool> doorbell{false};
std::atomic<std::uint64_t> frameWakes{0};

void Forget(Deliverer* deliverer) {
    std::lock_guard lock(TheRunning().mutex);
    std::erase(TheRunning().list, deliverer);
}

}  // namespace

Verdict IUploadFormat::JudgeByStatus(const HttpResponse& response, std::size_t count) {
    const int status = response.status;
    if (status >= 200 && status < 300) return Verdict::Accept();
    if (status == 413) {
        Verdict verdict;
        verdict.next = Verdict::Next::Split;
        return verdict;
    }
    if (status == 0 || status == 408 || status == 429 || status >= 500) {
        std::optional<std::chrono::milliseconds> wait;
        if (response.retryAfterSeconds) {
            const double seconds = std::min(*response.retryAfterSeconds, 3600.0);
            wait = std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
        }
        return Verdict::RetryLater(
            status == 0 ? response.error : "status " + std::to_string(status), wait);
    }
    return Verdict::RefuseAll(count, "status " + std::to_string(status));
}

Deliverer::Deliverer(Options options, Drain drain)
    : options(std::move(options)),
      drain(std::move(drain)),
      queue(this->options.queue),
      debug(this->options.debugLogging) {
    if (!this->options.now) this->options.now = [] { return Clock::now(); };
    if (!this->options.jitter) {
        auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
        this->options.jitter = [engine] {
            return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        };
    }
    if (!this->options.transport) this->options.transport = CreateHttpTransport();
    batchLimit = this->options.format->MaxBatch();
}

Deliverer::~Deliverer() {
    Stop();
}

Deliverer::Clock::time_point Deliverer::Now() const {
    return options.now();
}

void Deliverer::Start() {
    if (worker.joinable()) return;
    {
        std::lock_guard lock(TheRunning().mutex);
        TheRunning().list.push_back(this);
    }
    {
        std::lock_guard lock(mutex);
        started = true;
    }
    storer = std::thread([this] { RunStorer(); });
    worker = std::thread([this] { RunUploader(); });
}

void Deliverer::Notify() {
    {
        std::lock_guard lock(mutex);
        handed = true;
        // A storer that is not running (a test's) or has ended is not rung: nobody would
        // answer the doorbell.
        if (!started || stopRequested) return;
    }
    wakeDue.store(true, std::memory_order_release);
}

void Deliverer::WakeHanded() {
    if (!wakeDue.load(std::memory_order_relaxed) || !wakeDue.exchange(false)) return;
    std::lock_guard lock(TheRunning().mutex);
    for (Deliverer* deliverer : TheRunning().list) {
        {
            std::lock_guard own(deliverer->mutex);
            if (!deliverer->handed || deliverer->stopRequested) continue;
        }
        // Its storer wakes the others that were handed events too.
        doorbell.store(true);
        deliverer->wake.notify_one();
        frameWakes.fetch_add(1, std::memory_order_relaxed);
        return;
    }
}

std::uint64_t Deliverer::WakesForTests() {
    return frameWakes.load(std::memory_order_relaxed);
}

void Deliverer::WakeOthers() {
    std::lock_guard lock(TheRunning().mutex);
    for (Deliverer* other : TheRunning().list) {
        if (other == this) continue;
        bool waiting = false;
        {
            std::lock_guard own(other->mutex);
            waiting = other->handed;
        }
        if (waiting) other->wake.notify_one();
    }
}

void Deliverer::Flush() {
    {
        std::lock_guard lock(mutex);
        handed = true;
        flushPending = true;
    }
    // The storer first, so that the uploader sends what was handed over this frame too.
    wake.notify_one();
}

void Deliverer::RequestStop(Clock::time_point end) {
    {
        std::lock_guard lock(mutex);
        stopRequested = true;
        uploadsEnd = end;
    }
    wake.notify_one();
    uploadWake.notify_one();
}

bool Deliverer::WaitDone(Clock::time_point until) {
    std::unique_lock lock(mutex);
    return doneChanged.wait_until(lock, until, [this] { return done; });
}

void Deliverer::Join() {
    if (worker.joinable()) worker.join();
    if (storer.joinable()) storer.join();
    Forget(this);
}

void Deliverer::Stop(std::chrono::milliseconds limit) {
    if (!worker.joinable()) return;
    const Clock::time_point begin = Clock::now();
    RequestStop(begin + limit * 3 / 4);
    if (!WaitDone(begin + limit * 3 / 4)) options.transport->Abort();
    if (!WaitDone(begin + limit)) {
        Engine::Log::Warning("[{}] still finishing after {} ms", options.service, limit.count());
    }
    Join();
}

void Deliverer::StopAll(std::chrono::milliseconds limit) {
    std::vector<Deliverer*> all;
    {
        std::lock_guard lock(TheRunning().mutex);
        for (Deliverer* deliverer : TheRunning().list) {
            // One already told (an earlier call) is not waited for again.
            std::lock_guard own(deliverer->mutex);
            if (!deliverer->stopRequested) all.push_back(deliverer);
        }
    }
    const Clock::time_point begin = Clock::now();
    const Clock::time_point abortAt = begin + limit * 3 / 4;
    for (Deliverer* deliverer : all) deliverer->RequestStop(abortAt);
    for (Deliverer* deliverer : all) {
        if (!deliverer->WaitDone(abortAt)) deliverer->options.transport->Abort();
    }
    for (Deliverer* deliverer : all) {
        // A worker that has not ended by now is left to end by itself (it was aborted); its
        // owner joins it when it goes.
        if (deliverer->WaitDone(begin + limit)) deliverer->Join();
    }
}

void Deliverer::RunStorer() {
    for (;;) {
        bool stop = false;
        bool flush = false;
        {
            std::unique_lock lock(mutex);
            const auto ready = [this] { return handed || stopRequested; };
            if (storeRetryAt) {
                wake.wait_until(lock, *storeRetryAt, ready);
            } else {
                wake.wait(lock, ready);
            }
            stop = stopRequested;
            flush = flushPending;
            handed = false;
            flushPending = false;
        }
        if (doorbell.exchange(false)) WakeOthers();
        Store();
        if (flush) {
            {
                std::lock_guard lock(mutex);
                flushRequested = true;
            }
            uploadWake.notify_one();
        }
        if (stop) return;
    }
}

void Deliverer::RunUploader() {
    for (;;) {
        bool stop = false;
        bool flush = false;
        {
            std::unique_lock lock(mutex);
            const auto ready = [this] { return stored || flushRequested || stopRequested; };
            for (;;) {
                if (ready()) break;
                const std::optional<Clock::time_point> next = NextUpload();
                if (!next) {
                    uploadWake.wait(lock);
                } else if (uploadWake.wait_until(lock, *next) == std::cv_status::timeout) {
                    break;
                }
            }
            stop = stopRequested;
            flush = flushRequested;
            stored = false;
            flushRequested = false;
        }
        if (!stop) {
            if (flush || Due()) Deliver(true, std::nullopt);
            continue;
        }
        // Quitting: once everything handed over is stored, send what the service takes before
        // the deadline.
        if (storer.joinable()) storer.join();
        Clock::time_point end;
        {
            std::lock_guard lock(mutex);
            end = uploadsEnd;
        }
        Deliver(true, end);
        if (const std::size_t left = queue.Count(); left > 0) {
            Engine::Log::Info("[{}] {} events stay queued for the next start", options.service,
                              left);
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        doneChanged.notify_all();
        return;
    }
}

std::optional<Deliverer::Clock::time_point> Deliverer::NextUpload() {
    if (!queuedSince) return std::nullopt;
    return std::max(*queuedSince + options.batchInterval, nextAttempt);
}

void Deliverer::Step(bool flush) {
    Store();
    if (flush || Due()) Deliver(true, std::nullopt);
}

bool Deliverer::Due() {
    std::optional<Clock::time_point> since;
    {
        std::lock_guard lock(mutex);
        since = queuedSince;
    }
    if (!since) return false;
    if (Now() >= *since + options.batchInterval) return true;
    // A full batch goes at once; a service that takes one event a request gets its events
    // together at the deadline, on one connection.
    const std::size_t full = options.format->MaxBatch();
    return full > 1 && queue.Count() >= full;
}

void Deliverer::OpenQueue() {
    queueOpened = true;
    queue.Open();
    if (queue.Count() == 0) return;
    {
        // What an earlier run left is due at once: the app is starting, the radio is awake.
        std::lock_guard lock(mutex);
        if (!queuedSince) queuedSince = Now() - options.batchInterval;
        stored = true;
    }
    uploadWake.notify_one();
}

void Deliverer::Store() {
    if (!queueOpened) OpenQueue();
    drain(unstored);
    const auto count = [this] {
        std::lock_guard lock(mutex);
        unstoredCount = unstored.size();
    };
    count();
    if (unstored.empty()) return;
    if (storeRetryAt && Now() < *storeRetryAt) return;
    if (!queue.Append(unstored)) {
        // Kept, and tried again in a second: a full disk or a lock held elsewhere may pass.
        // Memory holds at most what the queue would.
        storeRetryAt = Now() + StoreRetry;
        if (unstored.size() > options.maxQueued) {
            const std::size_t excess = unstored.size() - options.maxQueued;
            unstored.erase(unstored.begin(),
                           unstored.begin() + static_cast<std::ptrdiff_t>(excess));
            Engine::Log::Warning(
                "[{}] the queue cannot store; dropped the {} oldest events "
                "waiting for it",
                options.service, excess);
        }
        count();
        return;
    }
    storeRetryAt.reset();
    if (debug) Engine::Log::Debug("[{}] stored {} events", options.service, unstored.size());
    unstored.clear();
    count();
    const std::size_t queued = queue.Count();
    if (queued > options.maxQueued) {
        const std::size_t excess = queued - options.maxQueued;
        queue.DropOldest(excess);
        Engine::Log::Warning("[{}] queue full at {} events; dropped the {} oldest", options.service,
                             options.maxQueued, excess);
    }
    {
        // The uploader looks again: a batch may be due now, or its deadline has started.
        std::lock_guard lock(mutex);
        if (!queuedSince) queuedSince = Now();
        stored = true;
    }
    uploadWake.notify_one();
}

void Deliverer::Deliver(bool all, std::optional<Clock::time_point> until) {
    while (Now() >= nextAttempt && (all || Due())) {
        std::chrono::milliseconds timeout = options.requestTimeout;
        if (until) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*until - Clock::now());
            if (left.count() <= 0) return;
            timeout = std::min(timeout, left);
        }
        if (!UploadOne(timeout)) return;
    }
}

bool Deliverer::UploadOne(std::chrono::milliseconds timeout) {
    std::vector<EventQueue::Item> items = queue.Front(batchLimit);
    if (items.empty()) {
        batchLimit = options.format->MaxBatch();
        std::lock_guard lock(mutex);
        // Unless the storer has stored more meanwhile.
        if (queue.Count() == 0) queuedSince.reset();
        return false;
    }
    std::vector<std::string> bodies;
    bodies.reserve(items.size());
    for (const EventQueue::Item& item : items) bodies.push_back(item.body);
    const HttpResponse response = options.transport->Post(options.format->Build(bodies), timeout);
    const Verdict verdict = options.format->Judge(response, items.size());

    switch (verdict.next) {
        case Verdict::Next::Retry: {
            ++failures;
            const std::chrono::milliseconds delay = verdict.wait.value_or(Backoff());
            nextAttempt = Now() + delay;
            if (debug || failures == 1) {
                Engine::Log::Info("[{}] upload failed ({}); retrying in {} ms", options.service,
                                  verdict.why, delay.count());
            }
            return false;
        }
        case Verdict::Next::Split:
            if (items.size() > 1) {
                batchLimit = items.size() / 2;
                return true;
            }
            queue.Remove({items.front().id});
            Engine::Log::Warning(
                "[{}] upload refused with status {}; dropped 1 event too large "
                "to send",
                options.service, response.status);
            return true;
        case Verdict::Next::Accepted:
            break;
    }
    failures = 0;
    std::vector<std::int64_t> removed;
    if (verdict.resend) {
        // Only the named events go; the others are sent again at once.
        for (const auto& [index, why] : verdict.refused) {
            if (index >= items.size()) continue;
            removed.push_back(items[index].id);
            Engine::Log::Warning(
                "[{}] the service refused event {} of a batch of {}: {}; "
                "dropped it, the others go again",
                options.service, index, items.size(), why);
        }
    } else {
        for (const EventQueue::Item& item : items) removed.push_back(item.id);
        // The refused, grouped by why: one line each.
        std::map<std::string, std::size_t> reasons;
        for (const auto& entry : verdict.refused) ++reasons[entry.second];
        for (const auto& [why, count] : reasons) {
            Engine::Log::Warning("[{}] upload refused ({}); dropped {} events", options.service,
                                 why, count);
        }
        if (debug && verdict.refused.empty()) {
            Engine::Log::Debug("[{}] uploaded {} events (status {})", options.service, items.size(),
                               response.status);
        }
    }
    queue.Remove(removed);
    return true;
}

// Needs failures to be at least 1, which the caller ensures by counting first. The fourth failure
// gives 1000 << 3 = 8000 ms, and a jitter of 0.5 makes the factor 0.75, so 6000 ms. The tenth
// would give 512000 and is cut to 300000 before the jitter. Limiting the doublings to 20 keeps the
// shift from overflowing during a long outage.
std::chrono::milliseconds Deliverer::Backoff() const {
    // 1 s, 2 s, 4 s, ... up to 5 minutes, each cut to a random 50 to 100 percent.
    const int doublings = std::min(failures - 1, 20);
    const std::int64_t full =
        std::min<std::int64_t>(FirstRetry.count() << doublings, LongestRetry.count());
    const double factor = 0.5 + 0.5 * std::clamp(options.jitter(), 0.0, 1.0);
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(full * factor)));
}

std::size_t Deliverer::Queued() {
    std::size_t waiting = 0;
    {
        std::lock_guard lock(mutex);
        waiting = unstoredCount;
    }
    return queue.Count() + waiting;
}

}  // namespace Quorvel::Modules::Delivery
