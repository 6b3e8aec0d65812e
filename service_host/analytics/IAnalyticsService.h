#pragma once

#include "service_host/analytics/IAnalyticsEvent.h"

namespace Quorvel::Foundation::Analytics {

// An analytics backend (each analytics module implements it). Receives every event sent
// through the facade, in registration order.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void SendEvent(const IAnalyticsEvent& analyticsEvent) = 0;
};

}  // namespace Quorvel::Foundation::Analytics
