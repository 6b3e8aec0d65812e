/*
 * Takes the game's analytics calls and drops them, while keeping the call pattern usable.
 * CreateEvent hands out a builder that accepts a chain of parameters and a final send, and none of
 * these steps stores or forwards anything. No state is shared between events.
 */
#pragma once

#include <memory>
#include <string_view>

#include "service_host/analytics/IAnalytics.h"
#include "service_host/analytics/IAnalyticsEventBuilder.h"

namespace Engine::Bench {

// Analytics that go nowhere, as a run with no service registered: what the game's frames cost
// without the modules' share.
class SilentAnalytics final : public Quorvel::Foundation::Analytics::IAnalytics {
public:
    std::unique_ptr<Quorvel::Foundation::Analytics::IAnalyticsEventBuilder> CreateEvent(
        std::string_view) override {
        // Callers own the builder, so each event gets its own, and one heap allocation per event
        // still shows in allocation counts.
        return std::make_unique<Builder>();
    }
    void SendEventTo(const Quorvel::Foundation::Analytics::AnalyticsEventTarget&,
                     const Quorvel::Foundation::Analytics::IAnalyticsEvent&) override {}
    void SetUserPropertyTo(const Quorvel::Foundation::Analytics::AnalyticsUserPropertyTarget&,
                           std::string_view,
                           const Quorvel::Foundation::Analytics::AnalyticsPropertyValue&) override {
    }
    void AddUserPropertyTo(const Quorvel::Foundation::Analytics::AnalyticsUserPropertyTarget&,
                           std::string_view,
                           const Quorvel::Foundation::Analytics::AnalyticsPropertyValue&) override {
    }

private:
    class Builder final : public Quorvel::Foundation::Analytics::IAnalyticsEventBuilder {
    public:
        // Returns the same builder so that chained calls go on working; the name and value are
        // ignored.
        IAnalyticsEventBuilder& AddParameter(
            std::string_view, Quorvel::Foundation::Analytics::AnalyticsValue) override {
            return *this;
        }
        void Send() override {}
        void SendTo(const Quorvel::Foundation::Analytics::AnalyticsEventTarget&) override {}
    };
};

}  // namespace Engine::Bench
