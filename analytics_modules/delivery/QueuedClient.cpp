/*
 * Connects a client's inbox to its delivery worker and to the app's lifecycle. Resolve turns the
 * environment's settings into an endpoint and file paths; StartDelivery builds the Deliverer from
 * them, or from the test's options, and gives it a callback that drains the inbox through
 * Serialize. Pausing wakes the worker and quitting stops it; before StartDelivery both do nothing,
 * as there is no deliverer yet.
 */
#include "analytics_modules/delivery/QueuedClient.h"

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

ResolvedDelivery Resolve(std::string_view name, bool haveKey, std::string_view service) {
    const DeliverySettings settings = ClientEnvironment::Delivery(name);
    ResolvedDelivery resolved;
    resolved.maxQueued = settings.maxQueuedEvents;
    const std::string override = ClientEnvironment::EndpointOverride();
    if (!override.empty()) {
        resolved.endpoint = override;
    } else if (!settings.endpoint.empty()) {
        if (haveKey) {
            resolved.endpoint = settings.endpoint;
        } else {
            Engine::Log::Warning("[{}] an endpoint is set but no key; writing to the file instead",
                                 service);
        }
    }
    if (const auto folder = ClientEnvironment::DataFolder()) {
        resolved.queue = *folder / "analytics" / (std::string(name) + "-queue.db");
        resolved.lines = *folder / "analytics" / (std::string(name) + ".jsonl");
    }
    return resolved;
}

QueuedClient::QueuedClient(std::optional<Deliverer::Options> testOptions, bool startWorker)
    : testOptions(std::move(testOptions)), startWorker(startWorker) {
    pauseToken = AppLifecycle::PauseChanged().Add([this](bool paused) {
        if (paused) Flush();
    });
    quitToken = AppLifecycle::Quitting().Add([this] { Stop(); });
}

QueuedClient::~QueuedClient() {
    // The handlers capture this, so they are removed before the members they use go; Stop then
    // ends the worker, whose callback reads the inbox.
    AppLifecycle::PauseChanged().Remove(pauseToken);
    AppLifecycle::Quitting().Remove(quitToken);
    Stop();
}

void QueuedClient::Flush() {
    if (deliverer) deliverer->Wake();
}

void QueuedClient::Stop() {
    if (deliverer) deliverer->Stop();
}

bool QueuedClient::StartDelivery(std::string_view name, std::string_view serviceName, bool haveKey,
                                 bool debug, const FormatFor& format) {
    // A second call changes nothing and reports what the first one set up.
    if (deliverer) return deliverer->Uploads();
    Deliverer::Options options;
    if (testOptions) {
        options = *testOptions;
    } else {
        const ResolvedDelivery resolved = Resolve(name, haveKey, serviceName);
        options.queue = resolved.queue;
        options.lines = resolved.lines;
        options.maxQueued = resolved.maxQueued;
        if (!resolved.endpoint.empty()) options.format = format(resolved.endpoint);
    }
    options.service = std::string(serviceName);
    options.debugLogging = debug;
    // Copied out because options is moved from below, and the callback still needs the name for
    // its log line.
    const std::string service = options.service;
    deliverer = std::make_unique<Deliverer>(
        std::move(options), [this, service](std::vector<std::string>& lines) {
            inbox.Take([&](RecordReader& record) {
                // Caught for each record, so one that fails to serialize loses only itself; an
                // exception leaving Take would lose the rest of the batch, which is cleared either
                // way.
                try {
                    lines.push_back(Serialize(record));
                } catch (const std::exception& error) {
                    Engine::Log::Error("[{}] an event could not be read back and is dropped: {}",
                                       service, error.what());
                }
            });
        });
    if (startWorker) deliverer->Start();
    return deliverer->Uploads();
}

}  // namespace Quorvel::Modules::Delivery
