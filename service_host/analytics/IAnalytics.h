#pragma once

#include <memory>
#include <string_view>

#include "service_host/analytics/AnalyticsPropertyValue.h"
#include "service_host/analytics/AnalyticsUserPropertyTarget.h"
#include "service_host/analytics/IAnalyticsEvent.h"
#include "service_host/analytics/IAnalyticsEventBuilder.h"
#include "service_host/analytics/IAnalyticsService.h"
#include "service_host/analytics/IAnalyticsUserPropertiesService.h"

namespace Quorvel::Foundation::Analytics {

// The single entry through which the game reports analytics (AppHost::Analytics()).
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // Starts an event with `key` and no parameters. The builder sends it on Send().
    virtual std::unique_ptr<IAnalyticsEventBuilder> CreateEvent(std::string_view key) = 0;

    // Sends to every IAnalyticsService.
    void SendEvent(const IAnalyticsEvent& analyticsEvent) {
        SendEventTo(AnalyticsEventTarget::Of<IAnalyticsService>(), analyticsEvent);
    }
    // Sends only to the registered services of TAnalyticsService.
    template <class TAnalyticsService>
    void SendEvent(const IAnalyticsEvent& analyticsEvent) {
        SendEventTo(AnalyticsEventTarget::Of<TAnalyticsService>(), analyticsEvent);
    }

    // Forward to every IAnalyticsUserPropertiesService.
    template <class TProperty>
    void SetUserProperty(std::string_view key, const TProperty& value) {
        SetUserProperty<IAnalyticsUserPropertiesService, TProperty>(key, value);
    }
    template <class TProperty>
    void AddUserProperty(std::string_view key, const TProperty& value) {
        AddUserProperty<IAnalyticsUserPropertiesService, TProperty>(key, value);
    }
    // Forward only to the registered services of TAnalyticsService.
    template <class TAnalyticsService, class TProperty>
    void SetUserProperty(std::string_view key, const TProperty& value) {
        SetUserPropertyTo(AnalyticsUserPropertyTarget::Of<TAnalyticsService>(), key,
                          AnalyticsPropertyValue::From(value));
    }
    template <class TAnalyticsService, class TProperty>
    void AddUserProperty(std::string_view key, const TProperty& value) {
        AddUserPropertyTo(AnalyticsUserPropertyTarget::Of<TAnalyticsService>(), key,
                          AnalyticsPropertyValue::From(value));
    }

    // The type-erased forms the templates above call; implementations override these.
    virtual void SendEventTo(const AnalyticsEventTarget& target,
                             const IAnalyticsEvent& analyticsEvent) = 0;
    virtual void SetUserPropertyTo(const AnalyticsUserPropertyTarget& target, std::string_view key,
                                   const AnalyticsPropertyValue& value) = 0;
    virtual void AddUserPropertyTo(const AnalyticsUserPropertyTarget& target, std::string_view key,
                                   const AnalyticsPropertyValue& value) = 0;
};

}  // namespace Quorvel::Foundation::Analytics
