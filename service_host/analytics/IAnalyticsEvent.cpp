/*
 * Stamps events with wall-clock milliseconds and turns an event into a shared record on the first
 * request, which later calls on the same event return again.
 */
#include "service_host/analytics/IAnalyticsEvent.h"

#include <time.h>

#include <chrono>

namespace Quorvel::Foundation::Analytics {

std::int64_t UnixMillisecondsNow() {
#if defined(CLOCK_REALTIME_COARSE)
    // The kernel's last tick: a few nanoseconds instead of tens for a precise reading.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) {
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SharedAnalyticsEvent IAnalyticsEvent::Share() const {
    std::lock_guard lock(copyMutex);
    // The mutex is held while Key() and Parameters() run, so an override of either must not call
    // Share() on this event.
    if (!copy) {
        copy = std::make_shared<const AnalyticsEventRecord>(
            AnalyticsEventRecord{Key(), Parameters(), UnixMillisecondsNow()});
    }
    return copy;
}

}  // namespace Quorvel::Foundation::Analytics
