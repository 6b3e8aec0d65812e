#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "service_host/analytics/IAnalyticsEvent.h"

namespace Quorvel::Modules::AmplitudeSDK {

// A dictionary user property: text keys, values of any kind.
using AmplitudeDictionary =
    std::vector<std::pair<std::string, Foundation::Analytics::AnalyticsValue>>;

// A user property value, typed as one of the kinds the client takes.
using AmplitudeProperty =
    std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, std::vector<bool>,
                 std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<float>,
                 std::vector<double>, AmplitudeDictionary>;

// The Amplitude client library as the module uses it: one shared instance per process
// (SharedClient<IAmplitudeClient>). Calls come from the main thread and never wait on a file
// or the network.
class IAmplitudeClient {
public:
    virtual ~IAmplitudeClient() = default;

    virtual void SetDebugLogging(bool enabled) = 0;
    virtual void Initialize(const std::string& apiKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // The event's key is its type, its parameters its properties; the client keeps the
    // record itself (no copy).
    virtual void LogEvent(Foundation::Analytics::SharedAnalyticsEvent event) = 0;
    virtual void SetUserProperty(const std::string& key, const AmplitudeProperty& value) = 0;
    // Only the number, text and dictionary kinds can be added to.
    virtual void AddUserProperty(const std::string& key, const AmplitudeProperty& value) = 0;

    // The real client (AmplitudeClient).
    static std::shared_ptr<IAmplitudeClient> CreateDefault();
};

}  // namespace Quorvel::Modules::AmplitudeSDK
