/*
 * Works out where a client's events go and ties its Deliverer to the app's pause and quit.
 * StartDelivery combines the test's options or Resolve's answer with the client's upload format,
 * then creates the Deliverer, which fetches events through TakeHanded. Until then Flush and Stop
 * do nothing.
 */
#include "analytics_modules/delivery/QueuedClient.h"

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

ResolvedDelivery Resolve(std::string_view name, bool haveKey, std::string_view service) {
    const DeliverySettings settings = ClientEnvironment::Delivery(name);
    ResolvedDelivery resolved;
    resolved.maxQueued = settings.maxQueuedEvents;
    const std::string override = ClientEnvironment::EndpointOverride();
    const std::string& endpoint = override.empty() ? settings.endpoint : override;
    if (!endpoint.empty()) {
        if (haveKey) {
            resolved.endpoint = endpoint;
        } else {
            Engine::Log::Warning(
                "[{}] an endpoint is set but the settings hold no key or app "
                "id; writing to the file instead",
                service);
        }
    }
    if (const auto folder = ClientEnvironment::DataFolder()) {
        // For "amplitude" these are amplitude-queue.db and amplitude.jsonl. Without a data folder
        // both paths stay empty.
        resolved.queue = *folder / "analytics" / (std::string(name) + "-queue.db");
        resolved.lines = *folder / "analytics" / (std::string(name) + ".jsonl");
    }
    return resolved;
}

QueuedClient::QueuedClient(std::optional<Deliverer::Options> testOptions, bool startWorker)
    : testOptions(std::move(testOptions)), startWorker(startWorker) {
    // The callback holds this, so its token is kept for the destructor to remove.
    pauseToken = AppLifecycle::PauseChanged().Add([this](bool paused) {
        if (paused) Flush();
    });
    // Every client is told at once, so the quit waits for the slowest, not for their sum.
    quitToken = AppLifecycle::Quitting().Add([] { Deliverer::StopAll(); });
}

// The subscriptions go first, so a later pause cannot call into a destroyed client.
QueuedClient::~QueuedClient() {
    AppLifecycle::PauseChanged().Remove(pauseToken);
    AppLifecycle::Quitting().Remove(quitToken);
    Stop();
}

void QueuedClient::Flush() {
    if (deliverer) deliverer->Flush();
}

void QueuedClient::Stop() {
    if (deliverer) deliverer->Stop();
}

bool QueuedClient::StartDelivery(std::string_view name, std::string_view serviceName, bool haveKey,
                                 bool debug, const FormatFor& format) {
    // A second call changes nothing and returns false, whatever the first one returned.
    if (deliverer) return false;
    Deliverer::Options options;
    bool uploads = true;
    if (testOptions) {
        options = *testOptions;
    } else {
        const ResolvedDelivery resolved = Resolve(name, haveKey, serviceName);
        options.queue = resolved.queue;
        options.maxQueued = resolved.maxQueued;
        // With no endpoint this already passes an empty text, so the format suits the file
        // transport chosen below.
        options.format = format(resolved.endpoint);
        if (resolved.endpoint.empty()) {
            // Without a data folder the file transport has nowhere to write: the events stay
            // in the (memory) queue.
            uploads = false;
            options.transport = CreateLocalTransport(resolved.lines, MaxLinesBytes);
        }
    }
    // Covers test options that bring no format of their own. The service name and debug flag below
    // replace those in the test's options too.
    if (!options.format) options.format = format("");
    options.service = std::string(serviceName);
    options.debugLogging = debug;
    // The callback calls a virtual method of the derived client, so it must not run once the
    // derived part is destroyed.
    deliverer = std::make_unique<Deliverer>(
        std::move(options), [this](std::vector<std::string>& bodies) { TakeHanded(bodies); });
    if (startWorker) deliverer->Start();
    return uploads;
}

}  // namespace Quorvel::Modules::Delivery
