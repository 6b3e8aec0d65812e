/*
 * Sleeps the frame loop to deadlines one slot apart, each counted from the last deadline rather
 * than from the wake-up, so a sleep that overshoots does not add up to drift.
 */
#include "app/FramePacer.h"

#include <thread>

namespace App {

FramePacer::FramePacer(std::chrono::nanoseconds frame, Now now, SleepUntil sleepUntil)
    : _frame(frame), _now(std::move(now)), _sleepUntil(std::move(sleepUntil)) {}

FramePacer FramePacer::SixtyHertz() {
    return FramePacer(
        std::chrono::nanoseconds(1'000'000'000 / 60),
        [] { return std::chrono::steady_clock::now(); },
        [](TimePoint until) { std::this_thread::sleep_until(until); });
}

void FramePacer::EndFrame() {
    const TimePoint now = _now();
    // The first call has no earlier deadline, so it sleeps a whole slot.
    if (!_started) {
        _started = true;
        _next = now;
    }
    _next += _frame;
    if (_next > now) {
        _sleepUntil(_next);
    } else {
        _next = now;  // late: do not try to catch up
    }
}

bool NeedsPacing(bool headless, bool fixedDt, bool vsyncThatWaits) {
    if (headless) return !fixedDt;
    return !vsyncThatWaits;
}

}  // namespace App
