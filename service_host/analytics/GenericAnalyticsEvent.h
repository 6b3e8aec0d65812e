#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "service_host/analytics/IAnalyticsEvent.h"

namespace Quorvel::Foundation::Analytics {

// An event with a key and parameters in the order they were added.
class GenericAnalyticsEvent : public IAnalyticsEvent {
public:
    explicit GenericAnalyticsEvent(std::string_view key) : key(key) {}

    const std::string& Key() const override { return key; }
    const AnalyticsParameters& Parameters() const override { return parameters; }

    // Throws Foundation::ArgumentException for a name already present (the first value stays).
    // By reference: the builder hands its value on without one more move.
    void AddParameter(std::string_view name, AnalyticsValue&& value) {
        parameters.Add(name, std::move(value));
    }
    void AddParameter(std::string_view name, const AnalyticsValue& value) {
        parameters.Add(name, value);
    }

protected:
    void SetKey(std::string value) { key = std::move(value); }
    void SetParameters(AnalyticsParameters value) { parameters = std::move(value); }

private:
    std::string key;
    AnalyticsParameters parameters;
};

}  // namespace Quorvel::Foundation::Analytics
