#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/delivery/Deliverer.h"
#include "analytics_modules/delivery/DeliverySettings.h"

namespace Quorvel::Modules::Delivery {

// Where one client's events go, worked out when it starts.
struct ResolvedDelivery {
    std::string endpoint;  // empty: the file transport
    std::filesystem::path queue;
    std::filesystem::path lines;
    std::size_t maxQueued = 10000;
};

// `name` is the service's file name ("amplitude"). The command line's endpoint wins over the
// asset's; without the key (or app id) the service needs, no endpoint is used, with one
// warning: every request would be refused.
ResolvedDelivery Resolve(std::string_view name, bool haveKey, std::string_view service);

// The hand-over from the main thread to a client's worker: a list under a lock. Each item
// holds the shared event record (a reference, not a copy) and what the client adds to it.
template <class Item>
class Outbox {
public:
    // True when the list was empty: the worker has to be told.
    bool Put(Item item) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
        return items.size() == 1;
    }
    // Everything handed over, oldest first. `out`'s storage comes back next time, so the
    // steady state allocates nothing.
    void Take(std::vector<Item>& out) {
        out.clear();
        std::lock_guard lock(mutex);
        std::swap(items, out);
    }
    bool Empty() {
        std::lock_guard lock(mutex);
        return items.empty();
    }

private:
    std::mutex mutex;
    std::vector<Item> items;
};

// The part every client shares: the Deliverer that keeps and delivers its events, and the
// app's pause (flush) and quit (stop) wired to it. A derived client hands its items to its own
// Outbox and calls Handed(); its worker turns them into JSON texts in Serialize.
class QueuedClient {
public:
    // `testOptions` (tests) replaces what the environment says; the worker starts unless told
    // not (a test then runs its rounds with DelivererForTests()->Step()).
    QueuedClient(std::optional<Deliverer::Options> testOptions, bool startWorker);
    virtual ~QueuedClient();
    QueuedClient(const QueuedClient&) = delete;
    QueuedClient& operator=(const QueuedClient&) = delete;

    // Asks the worker to send what is queued now; never waits.
    void Flush();
    // Ends the worker within 2 s; what was not delivered stays queued.
    void Stop();
    Deliverer* DelivererForTests() { return deliverer.get(); }
    // Whether events were handed over that the worker has not taken yet.
    virtual bool Pending() = 0;

    // Most bytes of a file transport's .jsonl before it moves to .1.jsonl.
    static constexpr std::uintmax_t MaxLinesBytes = 4 * 1024 * 1024;

protected:
    // After an item was put in the outbox; `first`: the outbox was empty. The worker is woken
    // at the frame's end (AppLifecycle::FrameEnded), at a pause or at the quit.
    void Handed(bool first) {
        if (first && deliverer) deliverer->Notify();
    }
    // Appends the JSON texts of everything handed over, on the worker.
    virtual void TakeHanded(std::vector<std::string>& bodies) = 0;

    // Starts delivering, once: with the test's options, or else where the environment says
    // for the service's files (`name`, "amplitude") and endpoint. `format(endpoint)` makes the
    // upload format; with no endpoint to use, the format made with an empty one feeds the file
    // transport. `haveKey`: the settings hold what the service needs to take the events. True
    // when the events are uploaded, false when written to the file.
    using FormatFor = std::function<std::shared_ptr<const IUploadFormat>(const std::string&)>;
    bool StartDelivery(std::string_view name, std::string_view service, bool haveKey, bool debug,
                       const FormatFor& format);

    std::unique_ptr<Deliverer> deliverer;

private:
    std::optional<Deliverer::Options> testOptions;
    bool startWorker;
    Engine::Event<bool>::Token pauseToken = 0;
    Engine::Event<>::Token quitToken = 0;
};

}  // namespace Quorvel::Modules::Delivery
