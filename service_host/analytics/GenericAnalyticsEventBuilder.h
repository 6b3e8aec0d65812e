#pragma once

#include <cstddef>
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

    // A builder lives from CreateEvent to the end of the statement that sends it, and rarely
    // has company: a few recycled slots hold builders instead of the heap, so an event costs
    // only its own parameter storage. More builders alive at once than slots go to the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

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
