#pragma once

#include <string_view>

#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/analytics/IAnalyticsEventBuilder.h"

namespace Quorvel::Foundation::Analytics {

// Builds a GenericAnalyticsEvent and sends it through the analytics that created it. The
// event lives inside the builder.
class GenericAnalyticsEventBuilder final : public IAnalyticsEventBuilder {
public:
    GenericAnalyticsEventBuilder(IAnalytics& analytics, std::string_view key)
        : analytics(analytics), event(key) {}

    using IAnalyticsEventBuilder::Send;

    IAnalyticsEventBuilder& AddParameter(std::string_view key, AnalyticsValue value) override {
        event.AddParameter(key, std::move(value));
        return *this;
    }
    void Send() override { analytics.SendEvent(event); }
    void SendTo(const AnalyticsEventTarget& target) override {
        analytics.SendEventTo(target, event);
    }

private:
    IAnalytics& analytics;
    GenericAnalyticsEvent event;
};

}  // namespace Quorvel::Foundation::Analytics
