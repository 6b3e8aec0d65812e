#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/delivery/Deliverer.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "analytics_modules/delivery/Inbox.h"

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

// The part every client shares: an inbox the main thread hands events to (a record written
// into a ring, nothing else; make the client on that thread), and a Deliverer that turns them
// into JSON lines on its worker, keeps and delivers them. Events handed over before Start wait
// in the inbox. A derived client's destructor calls Stop() first: the worker serializes
// through it.
class QueuedClient {
public:
    // `testOptions` (tests) replaces what the environment says; the worker starts unless told
    // not (a test then runs its rounds with DelivererForTests()->Step()).
    QueuedClient(std::optional<Deliverer::Options> testOptions, bool startWorker);
    virtual ~QueuedClient();
    QueuedClient(const QueuedClient&) = delete;
    QueuedClient& operator=(const QueuedClient&) = delete;

    // Asks the worker to store and deliver now.
    void Flush();
    // Delivers what it can within 2 s, then ends the worker.
    void Stop();
    Deliverer* DelivererForTests() { return deliverer.get(); }
    // Whether events were handed over that the worker has not taken yet.
    bool Pending() { return inbox.Pending(); }

protected:
    // `write(RecordWriter&)` writes the event's record, which Serialize reads back.
    template <class Write>
    void Hand(Write&& write) {
        inbox.Put(std::forward<Write>(write));
    }

    // Turns a record into the event's JSON text, on the worker thread.
    virtual std::string Serialize(RecordReader& record) = 0;

    // Starts delivering, once: with the test's options, or else where the environment says
    // for the service's files (`name`, "amplitude") and endpoint, the upload format made by
    // `format(endpoint)` when there is an endpoint to upload to. `haveKey`: the settings hold
    // the key the endpoint needs. True when the events are uploaded, false when written to
    // the file.
    using FormatFor = std::function<std::shared_ptr<const IUploadFormat>(const std::string&)>;
    bool StartDelivery(std::string_view name, std::string_view service, bool haveKey, bool debug,
                       const FormatFor& format);

    std::unique_ptr<Deliverer> deliverer;

private:
    std::optional<Deliverer::Options> testOptions;
    bool startWorker;
    Inbox inbox;
    Engine::Event<bool>::Token pauseToken = 0;
    Engine::Event<>::Token quitToken = 0;
};

}  // namespace Quorvel::Modules::Delivery
