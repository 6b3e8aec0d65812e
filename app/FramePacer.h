#pragma once

#include <chrono>
#include <functional>

namespace App {

// Holds the frame loop to a steady rate when nothing else does (a display's vsync would):
// after each frame it sleeps out the rest of the frame's slot. A late frame starts a new
// schedule instead of rushing the next frames to catch up.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;
    using SleepUntil = std::function<void(TimePoint)>;

    FramePacer(std::chrono::nanoseconds frame, Now now, SleepUntil sleepUntil);
    // 60 frames a second on the steady clock, sleeping the thread.
    static FramePacer SixtyHertz();

    // Call once after each frame.
    void EndFrame();

private:
    std::chrono::nanoseconds _frame;
    Now _now;
    SleepUntil _sleepUntil;
    TimePoint _next{};
    bool _started = false;
};

// Whether the loop needs a pacer: a headless run is paced unless it asks for the fastest run
// (--fixed-dt); a windowed run unless a display's vsync already holds each frame (the software
// renderer reports vsync but does not wait for it).
bool NeedsPacing(bool headless, bool fixedDt, bool vsyncThatWaits);

}  // namespace App
