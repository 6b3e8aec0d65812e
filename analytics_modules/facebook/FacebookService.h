#pragma once

#include <memory>

#include "analytics_modules/facebook/FacebookServiceSettings.h"
#include "analytics_modules/facebook/IFacebookClient.h"
#include "service_host/analytics/IAnalyticsService.h"

namespace Quorvel::Modules::Facebook {

// Logs every analytics event as a Facebook app event, and reports app activations on start
// and (with resume tracking) on every return from the background.
class FacebookService final : public Foundation::Analytics::IAnalyticsService {
public:
    static constexpr std::string_view LogPrefix = "[FacebookService]";
    static constexpr std::string_view SdkNodeName = "FacebookSDK";

    explicit FacebookService(FacebookServiceSettings settings,
                             std::shared_ptr<IFacebookClient> client = nullptr);

    // Skips (with a warning) a client that is already initialized; otherwise creates the
    // resume tracker when asked for and starts the client.
    void Initialize();
    // True once the client has reported that it is ready.
    bool IsInitializationComplete() const { return isInitializationComplete; }

    void SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) override;

private:
    bool isInitializationComplete = false;
    FacebookServiceSettings settings;
    std::shared_ptr<IFacebookClient> client;
};

}  // namespace Quorvel::Modules::Facebook
