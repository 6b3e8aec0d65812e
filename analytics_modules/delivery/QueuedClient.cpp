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

}  // namespace Quorvel::Modules::Delivery
