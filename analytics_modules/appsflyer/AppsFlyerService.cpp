/*
 * Connects the host's analytics and identification interfaces to an AppsFlyer client. Initialize
 * configures and starts the client, SendEvent logs an event if asked and passes it on, and UserID
 * answers only after Initialize.
 */
#include "analytics_modules/appsflyer/AppsFlyerService.h"

#include "analytics_modules/SharedClient.h"
#include "service_host/AppHost.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Modules::AppsFlyer {

using Foundation::AppHost;
using Foundation::Analytics::AnalyticsLoggingExtensions;
using Foundation::Logging::LoggingExtensions;
using Foundation::Logging::LoggingModules;

AppsFlyerService::AppsFlyerService(AppsFlyerServiceSettings settings,
                                   std::shared_ptr<IAppsFlyerClient> client)
    : settings(std::move(settings)),
      client(client ? std::move(client) : SharedClient<IAppsFlyerClient>::Get()) {}

void AppsFlyerService::Initialize() {
    // Set before the client calls, so UserID no longer throws its exception even if one of them
    // fails.
    isInitialized = true;
    // The order matters: AppsFlyerClient reads the key, the app id and the debug flag when it
    // starts.
    client->InitSdk(settings.devKey, settings.appID);
    client->SetIsDebug(settings.isDebugEnabled);
    client->StartSdk();
}

void AppsFlyerService::SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) {
    // Checked first, so an event costs no log formatting while analytics logging is off.
    if (LoggingExtensions::IsEnabled(LoggingModules::Analytics)) {
        AnalyticsLoggingExtensions::LogAnalyticEvent(*AppHost::Logging(), LogPrefix,
                                                     analyticsEvent);
    }
    // Each value goes as its text (AppsFlyerEventValues::Text), which the client makes when
    // it serializes the event, on its worker.
    client->SendEvent(analyticsEvent.Share());
}

std::string AppsFlyerService::UserID() const {
    if (!isInitialized) {
        throw Foundation::InvalidOperationException(
            "[AppsFlyerService] cannot get ID because the service is not initialized");
    }
    return client->GetAppsFlyerId();
}

}  // namespace Quorvel::Modules::AppsFlyer
