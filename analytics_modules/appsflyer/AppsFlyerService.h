#pragma once

#include <memory>
#include <string>

#include "analytics_modules/appsflyer/AppsFlyerServiceSettings.h"
#include "analytics_modules/appsflyer/IAppsFlyerClient.h"
#include "service_host/analytics/IAnalyticsService.h"
#include "service_host/identification/IIdentificationService.h"

namespace Quorvel::Modules::AppsFlyer {

// Sends every analytics event to AppsFlyer with its values as texts, and answers the host's
// identification facade with the AppsFlyer ID.
class AppsFlyerService final : public Foundation::Analytics::IAnalyticsService,
                               public Foundation::Identification::IIdentificationService {
public:
    static constexpr std::string_view LogPrefix = "[AppsFlyerService]";

    explicit AppsFlyerService(AppsFlyerServiceSettings settings,
                              std::shared_ptr<IAppsFlyerClient> client = nullptr);

    // Marks the service initialized, then initializes, configures and starts the client.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    void SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) override;

    // The client's AppsFlyer ID; throws InvalidOperationException before Initialize().
    std::string UserID() const override;

private:
    bool isInitialized = false;
    AppsFlyerServiceSettings settings;
    std::shared_ptr<IAppsFlyerClient> client;
};

}  // namespace Quorvel::Modules::AppsFlyer
