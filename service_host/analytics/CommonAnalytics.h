#pragma once

#include "service_host/analytics/IAnalytics.h"

namespace Quorvel::Foundation::Analytics {

// The host's default analytics: logs each event and user property once, then hands it to the
// services the host's container holds at that moment, in registration order.
class CommonAnalytics final : public IAnalytics {
public:
    static constexpr std::string_view LogPrefix = "[Foundation.Analytics]";

    std::unique_ptr<IAnalyticsEventBuilder> CreateEvent(std::string_view key) override;

    void SendEventTo(const AnalyticsEventTarget& target,
                     const IAnalyticsEvent& analyticsEvent) override;
    void SetUserPropertyTo(const AnalyticsUserPropertyTarget& target, std::string_view key,
                           const AnalyticsPropertyValue& value) override;
    void AddUserPropertyTo(const AnalyticsUserPropertyTarget& target, std::string_view key,
                           const AnalyticsPropertyValue& value) override;
};

}  // namespace Quorvel::Foundation::Analytics
