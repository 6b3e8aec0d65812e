#pragma once

#include <string>

#include "service_host/analytics/AnalyticsParameters.h"

namespace Quorvel::Foundation::Analytics {

// A read-only view of one analytics event: its key (the event name) and its parameters.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;

    virtual const std::string& Key() const = 0;
    virtual const AnalyticsParameters& Parameters() const = 0;
};

}  // namespace Quorvel::Foundation::Analytics
