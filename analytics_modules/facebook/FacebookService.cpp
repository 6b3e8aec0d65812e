/*
 * Passes analytics events on to a Facebook client and starts that client once. Initialize may add
 * the resume tracker, then calls Init, whose callback marks the service ready and reports the
 * first activation. SendEvent hands over the shared record with no value to sum.
 */
#include "analytics_modules/facebook/FacebookService.h"

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/SharedClient.h"
#include "analytics_modules/facebook/FacebookResumeTracker.h"
#include "engine/ui/Node.h"
#include "service_host/AppHost.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Modules::Facebook {

using Foundation::AppHost;
using Foundation::Analytics::AnalyticsLoggingExtensions;
using Foundation::Logging::LoggingExtensions;
using Foundation::Logging::LoggingModules;

// Without a client argument the process-wide shared one is used; inside the initializer `client`
// means the parameter, not the member.
FacebookService::FacebookService(FacebookServiceSettings settings,
                                 std::shared_ptr<IFacebookClient> client)
    : settings(settings),
      client(client ? std::move(client) : SharedClient<IFacebookClient>::Get()) {}

void FacebookService::Initialize() {
    if (client->IsInitialized()) {
        LoggingExtensions::Log(*AppHost::Logging(), LoggingModules::Custom,
                               "[FacebookService] already initialized");
        return;
    }
    if (settings.isResumeTrackingRequired) {
        AppLifecycle::CreatePersistentNode(SdkNodeName).AddComponent<FacebookResumeTracker>(client);
    }
    // The service lives for the whole process (the container keeps it).
    client->Init([this] {
        // FacebookClient runs this callback before Init returns, so with it the flag is already
        // set when Initialize ends.
        isInitializationComplete = true;
        client->ActivateApp();
    });
}

void FacebookService::SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) {
    // Checked first so that no log text is built for a disabled module.
    if (LoggingExtensions::IsEnabled(LoggingModules::Analytics)) {
        AnalyticsLoggingExtensions::LogAnalyticEvent(*AppHost::Logging(), LogPrefix,
                                                     analyticsEvent);
    }
    client->LogAppEvent(analyticsEvent.Share(), std::nullopt);
}

}  // namespace Quorvel::Modules::Facebook
