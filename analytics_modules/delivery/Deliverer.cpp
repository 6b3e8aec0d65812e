#include "analytics_modules/delivery/Deliverer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

constexpr std::size_t LinesPerWrite = 500;
constexpr int UploadsPerStep = 20;

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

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
    if (this->options.format && !this->options.transport) {
        this->options.transport = CreateHttpTransport();
    }
    batchLimit = this->options.format ? this->options.format->MaxBatch() : LinesPerWrite;
}

Deliverer::~Deliverer() {
    Stop();
}

Deliverer::Clock::time_point Deliverer::Now() const {
    return options.now();
}

void Deliverer::Start() {
    if (worker.joinable()) return;
    worker = std::thread([this] { Run(); });
    if (options.format) storer = std::thread([this] { RunStorer(); });
}

void Deliverer::Wake() {
    {
        std::lock_guard lock(mutex);
        wakeRequested = true;
    }
    wake.notify_one();
}

void Deliverer::Stop(std::chrono::milliseconds limit) {
    if (!worker.joinable()) return;
    // The storer first, so that everything handed over is in the queue before the last uploads.
    {
        std::lock_guard lock(mutex);
        storerStopping = true;
        stopDeadline = Clock::now() + limit;
    }
    storerWake.notify_one();
    if (storer.joinable()) storer.join();
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void Deliverer::RunStorer() {
    for (;;) {
        bool stop = false;
        {
            std::unique_lock lock(mutex);
            storerWake.wait_for(lock, options.poll, [this] { return storerStopping; });
            stop = storerStopping;
        }
        Store();
        if (stop) return;
    }
}

void Deliverer::Run() {
    for (;;) {
        bool stop = false;
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, options.poll, [this] { return wakeRequested || stopping; });
            wakeRequested = false;
            stop = stopping;
        }
        if (!stop) {
            if (options.format) {
                Upload();
            } else {
                Step();
            }
            continue;
        }
        // Quitting: store everything, then deliver until done, refused for now, or out of time.
        Store();
        if (!options.format) {
            WriteLines();
            return;
        }
        while (Clock::now() < stopDeadline && Now() >= nextAttempt) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(stopDeadline - Clock::now());
            if (left.count() <= 0 || !UploadOne(std::min(left, options.requestTimeout))) break;
        }
        return;
    }
}

void Deliverer::Step() {
    Store();
    if (!options.format) {
        WriteLines();
        return;
    }
    Upload();
}

void Deliverer::Upload() {
    for (int i = 0; i < UploadsPerStep && Now() >= nextAttempt; ++i) {
        if (!UploadOne(options.requestTimeout)) break;
    }
}

void Deliverer::Store() {
    std::vector<std::string> handed;
    drain(handed);
    if (handed.empty()) return;
    if (!queue.Append(handed)) return;
    const std::size_t count = queue.Count();
    if (count > options.maxQueued) {
        const std::size_t excess = count - options.maxQueued;
        queue.DropOldest(excess);
        Engine::Log::Warning("[{}] queue full at {} events; dropped the {} oldest",
                             options.service, options.maxQueued, excess);
    }
    // The client's debug lines are written at the log's debug level (--log-level debug).
    if (debug) Engine::Log::Debug("[{}] stored {} events", options.service, handed.size());
}

void Deliverer::WriteLines() {
    if (options.lines.empty()) return;
    for (;;) {
        std::vector<EventQueue::Item> items = queue.Front(LinesPerWrite);
        if (items.empty()) return;
        std::string text;
        for (const EventQueue::Item& item : items) {
            text += item.body;
            text += '\n';
        }
        std::error_code ignored;
        std::filesystem::create_directories(options.lines.parent_path(), ignored);
        const int fd = ::open(options.lines.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written) {
            Engine::Log::Error("[{}] cannot write {}; the events stay queued", options.service,
                               options.lines.string());
            return;
        }
        queue.RemoveThrough(items.back().id);
        if (debug) {
            Engine::Log::Debug("[{}] wrote {} events to {}", options.service, items.size(),
                              options.lines.string());
        }
    }
}

bool Deliverer::UploadOne(std::chrono::milliseconds timeout) {
    std::vector<EventQueue::Item> items = queue.Front(batchLimit);
    if (items.empty()) {
        batchLimit = options.format->MaxBatch();
        return false;
    }
    std::vector<std::string> bodies;
    bodies.reserve(items.size());
    for (EventQueue::Item& item : items) bodies.push_back(std::move(item.body));
    const HttpResponse response =
        options.transport->Post(options.format->Build(bodies), timeout);
    const int status = response.status;

    if (status >= 200 && status < 300) {
        queue.RemoveThrough(items.back().id);
        failures = 0;
        if (debug) {
            Engine::Log::Debug("[{}] uploaded {} events (status {})", options.service,
                               items.size(), status);
        }
        return true;
    }
    if (status == 413) {
        if (items.size() > 1) {
            batchLimit = items.size() / 2;
            return true;
        }
        queue.RemoveThrough(items.back().id);
        Engine::Log::Warning("[{}] upload refused with status 413; dropped 1 event too large to send",
                             options.service);
        return true;
    }
    if (status == 0 || status == 429 || status >= 500) {
        ++failures;
        std::chrono::milliseconds delay = Backoff();
        if (response.retryAfterSeconds) {
            const double seconds = std::min(*response.retryAfterSeconds, 3600.0);
            delay = std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
        }
        nextAttempt = Now() + delay;
        if (debug || failures == 1) {
            Engine::Log::Info("[{}] upload failed ({}); retrying in {} ms", options.service,
                              status == 0 ? response.error : "status " + std::to_string(status),
                              delay.count());
        }
        return false;
    }
    // Any other answer means the service will never take this batch: drop it, go on.
    queue.RemoveThrough(items.back().id);
    Engine::Log::Warning("[{}] upload refused with status {}; dropped {} events", options.service,
                         status, items.size());
    return true;
}

std::chrono::milliseconds Deliverer::Backoff() const {
    // 1 s, 2 s, 4 s, ... up to 5 minutes, each cut to a random 50 to 100 percent.
    const int doublings = std::min(failures - 1, 20);
    const std::int64_t full =
        std::min<std::int64_t>(FirstRetry.count() << doublings, LongestRetry.count());
    const double factor = 0.5 + 0.5 * std::clamp(options.jitter(), 0.0, 1.0);
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(full * factor)));
}

std::size_t Deliverer::Queued() {
    return queue.Count();
}

}  // namespace Quorvel::Modules::Delivery
