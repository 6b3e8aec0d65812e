#pragma once

// An analytics entry that keeps every event sent, for tests of the code that reports.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service_host/analytics/IAnalytics.h"

namespace Quorvel::Foundation::Analytics::Testing {

struct SentEvent {
    std::string key;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;

    // The value of a parameter, or an empty value.
    AnalyticsValue operator[](std::string_view name) const {
        for (const auto& [n, v] : parameters) {
            if (n == name) return v;
        }
        return {};
    }
};

// Keeps every event sent, in order, and tells `onSend` (when set) about each.
class RecordingAnalytics final : public IAnalytics {
public:
    std::vector<SentEvent> events;
    std::function<void(const SentEvent&)> onSend;

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const SentEvent& e : events) keys.push_back(e.key);
        return keys;
    }

    // The text of `parameter` in every event called `key`, in order.
    std::vector<std::string> Values(std::string_view key, std::string_view parameter) const {
        std::vector<std::string> values;
        for (const SentEvent& e : events) {
            if (e.key == key) values.push_back(e[parameter].Text());
        }
        return values;
    }

    std::unique_ptr<IAnalyticsEventBuilder> CreateEvent(std::string_view key) override {
        return std::make_unique<Builder>(*this, key);
    }
    void SendEventTo(const AnalyticsEventTarget&, const IAnalyticsEvent&) override {}
    void SetUserPropertyTo(const AnalyticsUserPropertyTarget&, std::string_view,
                           const AnalyticsPropertyValue&) override {}
    void AddUserPropertyTo(const AnalyticsUserPropertyTarget&, std::string_view,
                           const AnalyticsPropertyValue&) override {}

private:
    class Builder final : public IAnalyticsEventBuilder {
    public:
        Builder(RecordingAnalytics& owner, std::string_view key) : _owner(owner) {
            _event.key = key;
        }
        IAnalyticsEventBuilder& AddParameter(std::string_view key, AnalyticsValue value) override {
            _event.parameters.emplace_back(std::string(key), std::move(value));
            return *this;
        }
        void Send() override {
            _owner.events.push_back(_event);
            if (_owner.onSend) _owner.onSend(_owner.events.back());
        }
        void SendTo(const AnalyticsEventTarget&) override { Send(); }

    private:
        RecordingAnalytics& _owner;
        SentEvent _event;
    };
};

}  // namespace Quorvel::Foundation::Analytics::Testing
