#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
// asset's; an asset's endpoint without a key is not used (nothing to authenticate with), the
// command line's is (it points at a collector).
ResolvedDelivery Resolve(std::string_view name, bool haveKey, std::string_view service);

// The part every client shares: an inbox the main thread hands records to (one lock, one
// move, nothing else), and a Deliverer that turns them into JSON lines on its worker, keeps
// and delivers them. Records handed over before Start wait in the inbox. A derived client's
// destructor calls Stop() first: the worker serializes through it.
template <class TRecord>
class QueuedClient {
public:
    QueuedClient() {
        pauseToken = AppLifecycle::PauseChanged().Add([this](bool paused) {
            if (paused) Flush();
        });
        quitToken = AppLifecycle::Quitting().Add([this] { Stop(); });
    }
    virtual ~QueuedClient() {
        AppLifecycle::PauseChanged().Remove(pauseToken);
        AppLifecycle::Quitting().Remove(quitToken);
        Stop();
    }
    QueuedClient(const QueuedClient&) = delete;
    QueuedClient& operator=(const QueuedClient&) = delete;

    // Asks the worker to store and deliver now.
    void Flush() {
        if (deliverer) deliverer->Wake();
    }
    // Delivers what it can within 2 s, then ends the worker.
    void Stop() {
        if (deliverer) deliverer->Stop();
    }
    Deliverer* DelivererForTests() { return deliverer.get(); }

protected:
    void Hand(TRecord record) {
        std::lock_guard lock(inboxMutex);
        inbox.push_back(std::move(record));
    }

    // Serializes a record on the worker thread.
    virtual std::string Serialize(const TRecord& record) = 0;

    void StartDelivery(Deliverer::Options options, bool startWorker = true) {
        if (deliverer) return;
        deliverer = std::make_unique<Deliverer>(std::move(options),
                                                [this](std::vector<std::string>& lines) {
                                                    std::vector<TRecord> taken;
                                                    {
                                                        std::lock_guard lock(inboxMutex);
                                                        taken.swap(inbox);
                                                    }
                                                    lines.reserve(lines.size() + taken.size());
                                                    for (const TRecord& r : taken) {
                                                        lines.push_back(Serialize(r));
                                                    }
                                                });
        if (startWorker) deliverer->Start();
    }

    std::unique_ptr<Deliverer> deliverer;

private:
    std::mutex inboxMutex;
    std::vector<TRecord> inbox;
    Engine::Event<bool>::Token pauseToken = 0;
    Engine::Event<>::Token quitToken = 0;
};

}  // namespace Quorvel::Modules::Delivery
