#pragma once

#include <typeindex>

#include "service_host/analytics/IAnalyticsEvent.h"
#include "service_host/ioc/IServiceContainer.h"
#include "service_host/ioc/ServiceListCache.h"

namespace Quorvel::Foundation::Analytics {

// The analytics services an event goes to: those registered under one abstraction. Lets the
// facade fan out to any service abstraction without knowing it.
struct AnalyticsEventTarget {
    std::type_index abstraction;
    // Sends the event to each service of the abstraction, in registration order. False when
    // the container yields nothing for the abstraction.
    bool (*sendEvent)(const IoC::IServiceContainer& container, const IAnalyticsEvent& event);

    template <class TAnalyticsService>
    static const AnalyticsEventTarget& Of() {
        static const AnalyticsEventTarget target{
            typeid(TAnalyticsService),
            [](const IoC::IServiceContainer& container, const IAnalyticsEvent& event) {
                // Every event asks: the list is taken from the container again only after
                // the container has changed.
                thread_local IoC::ServiceListCache<TAnalyticsService> cache;
                auto services = cache.Acquire(container);
                if (!services) return false;
                for (TAnalyticsService& service : services) service.SendEvent(event);
                return true;
            }};
        return target;
    }
};

}  // namespace Quorvel::Foundation::Analytics
