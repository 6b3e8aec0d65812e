#pragma once

#include <string_view>

#include "service_host/analytics/AnalyticsEventTarget.h"
#include "service_host/analytics/AnalyticsValue.h"

namespace Quorvel::Foundation::Analytics {

// Builds one event: AddParameter per parameter, then Send() once.
//     AppHost::Analytics()->CreateEvent("finish_level")
//         ->AddParameter("level_id", 5)
//         .AddParameter("result", LevelResult::Won)
//         .Send();
class IAnalyticsEventBuilder {
public:
    virtual ~IAnalyticsEventBuilder() = default;

    // Adds a parameter; a name already added throws Foundation::ArgumentException at once.
    virtual IAnalyticsEventBuilder& AddParameter(std::string_view key, AnalyticsValue value) = 0;
    // Sends the event to every analytics service.
    virtual void Send() = 0;
    // Sends the event only to the services registered under TAnalyticsService.
    template <class TAnalyticsService>
    void Send() {
        SendTo(AnalyticsEventTarget::Of<TAnalyticsService>());
    }

    virtual void SendTo(const AnalyticsEventTarget& target) = 0;
};

}  // namespace Quorvel::Foundation::Analytics
