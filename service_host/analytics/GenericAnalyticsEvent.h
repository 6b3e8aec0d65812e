#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "service_host/analytics/IAnalyticsEvent.h"

namespace Quorvel::Foundation::Analytics {

// An event with a key and parameters in the order they were added. Its data lives in a record
// from the start, so sharing it (Share) hands that record over without copying; a change after
// it was shared goes to a fresh copy, and what was shared stays as it was.
class GenericAnalyticsEvent : public IAnalyticsEvent {
public:
    explicit GenericAnalyticsEvent(std::string_view key)
        : record(std::make_shared<AnalyticsEventRecord>()) {
        record->key = std::string(key);
        record->unixMilliseconds = UnixMillisecondsNow();
    }
    GenericAnalyticsEvent(const GenericAnalyticsEvent& other)
        : IAnalyticsEvent(), record(std::make_shared<AnalyticsEventRecord>(*other.record)) {}
    GenericAnalyticsEvent& operator=(const GenericAnalyticsEvent& other) {
        if (this != &other) {
            record = std::make_shared<AnalyticsEventRecord>(*other.record);
            shared.store(false, std::memory_order_relaxed);
        }
        return *this;
    }

    const std::string& Key() const override { return record->key; }
    const AnalyticsParameters& Parameters() const override { return record->parameters; }

    // Throws Foundation::ArgumentException for a name already present (the first value stays).
    void AddParameter(std::string_view name, AnalyticsValue value) {
        Writable().parameters.Add(name, std::move(value));
    }

    // Writes nothing the record holds: any thread may share it at once.
    SharedAnalyticsEvent Share() const override {
        shared.store(true, std::memory_order_relaxed);
        return record;
    }

protected:
    void SetKey(std::string value) { Writable().key = std::move(value); }
    void SetParameters(AnalyticsParameters value) { Writable().parameters = std::move(value); }

private:
    // The owner's, before it sends the event.
    AnalyticsEventRecord& Writable() {
        if (shared.load(std::memory_order_relaxed)) {
            record = std::make_shared<AnalyticsEventRecord>(*record);
            shared.store(false, std::memory_order_relaxed);
        }
        return *record;
    }

    std::shared_ptr<AnalyticsEventRecord> record;
    mutable std::atomic<bool> shared{false};
};

}  // namespace Quorvel::Foundation::Analytics
