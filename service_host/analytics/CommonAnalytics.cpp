/*
 * Sends events and user properties to the services of whichever abstraction the target names. Each
 * send method writes its log line first and then calls the target's function with the host's
 * container, so the line appears even when no service receives anything. Logger and container are
 * looked up in AppHost on every call.
 */
#include "service_host/analytics/CommonAnalytics.h"

#include "service_host/AppHost.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/analytics/GenericAnalyticsEventBuilder.h"
#include "service_host/ioc/IServiceContainer.h"
#include "service_host/logging/ILogging.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Foundation::Analytics {

std::unique_ptr<IAnalyticsEventBuilder> CommonAnalytics::CreateEvent(std::string_view key) {
    // The builder is given this facade along with the key; the caller owns the builder.
    return std::make_unique<GenericAnalyticsEventBuilder>(*this, key);
}

void CommonAnalytics::SendEventTo(const AnalyticsEventTarget& target,
                                  const IAnalyticsEvent& analyticsEvent) {
    // Every game event passes here: with the Analytics bit off, neither the line nor the
    // logging slot is touched. (Reading the container below runs the same usage check.)
    if (Logging::LoggingExtensions::IsEnabled(Logging::LoggingModules::Analytics)) {
        AnalyticsLoggingExtensions::LogAnalyticEvent(*AppHost::Logging(), LogPrefix,
                                                     analyticsEvent);
    }
    // The result is false when the container yields nothing for the abstraction; it is ignored, so
    // the caller is not told that the event reached no service.
    target.sendEvent(*AppHost::ServiceContainer(), analyticsEvent);
}

void CommonAnalytics::SetUserPropertyTo(const AnalyticsUserPropertyTarget& target,
                                        std::string_view key, const AnalyticsPropertyValue& value) {
    // The Analytics bit is checked inside this helper, so here the logging slot is read even with
    // the bit off, unlike in SendEventTo.
    AnalyticsLoggingExtensions::LogSetUserProperty(*AppHost::Logging(), LogPrefix, key, value);
    target.setUserProperty(*AppHost::ServiceContainer(), key, value);
}

void CommonAnalytics::AddUserPropertyTo(const AnalyticsUserPropertyTarget& target,
                                        std::string_view key, const AnalyticsPropertyValue& value) {
    AnalyticsLoggingExtensions::LogAddUserProperty(*AppHost::Logging(), LogPrefix, key, value);
    // Same path as setting; only the target's function pointer decides which service method runs.
    target.addUserProperty(*AppHost::ServiceContainer(), key, value);
}

}  // namespace Quorvel::Foundation::Analytics
