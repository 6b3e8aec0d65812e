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
    isInitialized = true;
    client->InitSdk(settings.devKey, settings.appID);
    client->SetIsDebug(settings.isDebugEnabled);
    client->StartSdk();
}

void AppsFlyerService::SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) {
    if (LoggingExtensions::IsEnabled(LoggingModules::Analytics)) {
        AnalyticsLoggingExtensions::LogAnalyticEvent(*AppHost::Logging(), LogPrefix,
                                                     analyticsEvent);
    }
    // The texts are written into a list this thread keeps, whose strings keep their storage
    // from one event to the next. An empty value goes as an empty text.
    thread_local AppsFlyerEventValues values;
    values.resize(analyticsEvent.Parameters().size());
    auto text = values.begin();
    for (const auto& [name, value] : analyticsEvent.Parameters()) {
        text->first = name;
        text->second.clear();
        value.AppendText(text->second);
        ++text;
    }
    client->SendEvent(analyticsEvent.Key(), values);
}

std::string AppsFlyerService::UserID() const {
    if (!isInitialized) {
        throw Foundation::InvalidOperationException(
            "[AppsFlyerService] cannot get ID because the service is not initialized");
    }
    return client->GetAppsFlyerId();
}

}  // namespace Quorvel::Modules::AppsFlyer
