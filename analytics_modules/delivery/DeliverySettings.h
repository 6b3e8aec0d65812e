#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Modules::Delivery {

// How one client delivers: to a file in the data folder, or to an upload endpoint.
struct DeliverySettings {
    // The service's upload base URL; empty: write to analytics/<service>.jsonl.
    std::string endpoint;
    // Undelivered events kept at most; past it the oldest are dropped.
    std::size_t maxQueuedEvents = 10000;
};

// What the app tells every client: where the data folder is, and one endpoint for all three
// (--analytics-endpoint). Set before the modules start; read by the clients when they start.
class ClientEnvironment {
public:
    static void Configure(std::filesystem::path dataFolder, std::string endpointOverride = {},
                          std::string appVersion = {});
    // The data folder, or nothing when the app has not said (the clients then keep events in
    // memory only).
    static std::optional<std::filesystem::path> DataFolder();
    static std::string EndpointOverride();
    // The game's version ("0.1.0"), "0.0.0" when the app has not said.
    static std::string AppVersion();

    // Each service's settings, from its initializer asset.
    static void SetDelivery(std::string_view service, DeliverySettings settings);
    static DeliverySettings Delivery(std::string_view service);
    static void ResetForTests();
};

}  // namespace Quorvel::Modules::Delivery
