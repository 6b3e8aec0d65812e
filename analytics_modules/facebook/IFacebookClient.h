#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "service_host/analytics/AnalyticsValue.h"

namespace Quorvel::Modules::Facebook {

// An app event's parameters: text keys, values of any kind, in order.
using FacebookParameter = std::pair<std::string, Foundation::Analytics::AnalyticsValue>;
using FacebookParameters = std::vector<FacebookParameter>;

// The Facebook client library as the module uses it: one shared instance per process
// (SharedClient<IFacebookClient>). Calls come from the main thread and never wait on a file
// or the network; the completion callback of Init runs on the main thread.
class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the client; `onInitComplete` runs once it is ready.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    // Reports that the app was activated (started or brought back).
    virtual void ActivateApp() = 0;
    // The client copies what it keeps of `parameters` before it returns.
    virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                             std::span<const FacebookParameter> parameters) = 0;

    // The real client (FacebookClient).
    static std::shared_ptr<IFacebookClient> CreateDefault();
};

}  // namespace Quorvel::Modules::Facebook
