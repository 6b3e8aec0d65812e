#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "service_host/analytics/AnalyticsParameters.h"

namespace Quorvel::Foundation::Analytics {

// One sent event as the services keep it: immutable once shared, read by any thread.
struct AnalyticsEventRecord {
    std::string key;
    AnalyticsParameters parameters;
    // Milliseconds since 1970 (UTC) when the event was made (it is sent in the same
    // statement).
    std::int64_t unixMilliseconds = 0;
};
using SharedAnalyticsEvent = std::shared_ptr<const AnalyticsEventRecord>;

// Milliseconds since 1970 (UTC) now, to the kernel's tick (1 to 4 ms): an event's time.
std::int64_t UnixMillisecondsNow();

// A read-only view of one analytics event: its key (the event name) and its parameters.
class IAnalyticsEvent {
public:
    IAnalyticsEvent() = default;
    // A copy is a new event: it shares nothing with the original.
    IAnalyticsEvent(const IAnalyticsEvent&) {}
    IAnalyticsEvent& operator=(const IAnalyticsEvent&) {
        std::lock_guard lock(copyMutex);
        copy.reset();
        return *this;
    }
    virtual ~IAnalyticsEvent() = default;

    virtual const std::string& Key() const = 0;
    virtual const AnalyticsParameters& Parameters() const = 0;

    // The event as a record that services may keep and hand to other threads. Every service
    // that asks for the same event gets the same record; an event that keeps its data as a
    // record (GenericAnalyticsEvent) hands it over without a copy, any other is copied once.
    // Safe to call from several threads at once (the event bus's asynchronous publish).
    virtual SharedAnalyticsEvent Share() const;

private:
    mutable std::mutex copyMutex;
    mutable SharedAnalyticsEvent copy;
};

}  // namespace Quorvel::Foundation::Analytics
