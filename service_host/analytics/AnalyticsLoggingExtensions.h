#pragma once

#include <string_view>

#include "service_host/analytics/AnalyticsPropertyValue.h"
#include "service_host/analytics/IAnalyticsEvent.h"
#include "service_host/logging/ILogging.h"

namespace Quorvel::Foundation::Analytics {

// The analytics log lines, written under the Analytics logging bit. Each line break is a line
// feed followed by a carriage return. The analytics modules use these with their own prefix.
struct AnalyticsLoggingExtensions {
    static constexpr std::string_view NewLine = "\n\r";

    // "<prefix> sending event '<key>' with parameters:" then "<name> - <value>" per parameter.
    static void LogAnalyticEvent(Logging::ILogging& logger, std::string_view prefix,
                                 const IAnalyticsEvent& analyticsEvent);
    // "<prefix> setting user property '<key>' with value: <value>"
    static void LogSetUserProperty(Logging::ILogging& logger, std::string_view prefix,
                                   std::string_view key, const AnalyticsPropertyValue& value);
    // "<prefix> adding user property '<key>' with value: <value>"
    static void LogAddUserProperty(Logging::ILogging& logger, std::string_view prefix,
                                   std::string_view key, const AnalyticsPropertyValue& value);

    // The texts themselves, as written.
    static std::string EventText(std::string_view prefix, const IAnalyticsEvent& analyticsEvent);
    static std::string UserPropertyText(std::string_view prefix, std::string_view verb,
                                        std::string_view key, const AnalyticsPropertyValue& value);
};

}  // namespace Quorvel::Foundation::Analytics
