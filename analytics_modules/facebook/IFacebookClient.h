#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "service_host/analytics/IAnalyticsEvent.h"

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
    // The event's key is the app event's name, its parameters the app event's; the client
    // keeps the record itself (no copy).
    virtual void LogAppEvent(Foundation::Analytics::SharedAnalyticsEvent event,
                             std::optional<float> valueToSum) = 0;

    // The real client (FacebookClient).
    static std::shared_ptr<IFacebookClient> CreateDefault();
};

}  // namespace Quorvel::Modules::Facebook
