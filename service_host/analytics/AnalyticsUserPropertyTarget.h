#pragma once

#include <string_view>
#include <typeindex>

#include "service_host/analytics/AnalyticsPropertyValue.h"
#include "service_host/ioc/IServiceContainer.h"

namespace Quorvel::Foundation::Analytics {

// The services a user property goes to: those registered under one abstraction, which must
// offer SetUserProperty and AddUserProperty.
struct AnalyticsUserPropertyTarget {
    using Forward = bool (*)(const IoC::IServiceContainer& container, std::string_view key,
                             const AnalyticsPropertyValue& value);

    std::type_index abstraction;
    // Each forwards to every service of the abstraction in registration order; false when the
    // container yields nothing for it.
    Forward setUserProperty;
    Forward addUserProperty;

    template <class TAnalyticsService>
    static const AnalyticsUserPropertyTarget& Of() {
        static const AnalyticsUserPropertyTarget target{
            typeid(TAnalyticsService),
            [](const IoC::IServiceContainer& container, std::string_view key,
               const AnalyticsPropertyValue& value) {
                auto services = container.GetServices<TAnalyticsService>();
                if (!services) return false;
                for (TAnalyticsService& service : *services) service.SetUserProperty(key, value);
                return true;
            },
            [](const IoC::IServiceContainer& container, std::string_view key,
               const AnalyticsPropertyValue& value) {
                auto services = container.GetServices<TAnalyticsService>();
                if (!services) return false;
                for (TAnalyticsService& service : *services) service.AddUserProperty(key, value);
                return true;
            }};
        return target;
    }
};

}  // namespace Quorvel::Foundation::Analytics
