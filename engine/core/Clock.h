#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

// Where the game gets its time from. Everything that waits or counts down asks an IClock,
// so tests can swap in a ManualClock and run hours of game time instantly.
class IClock {
public:
    using UtcTime = std::chrono::system_clock::time_point;
    using Monotonic = std::chrono::nanoseconds;

    virtual ~IClock() = default;

    // Wall-clock time in UTC (what lives recovery and saved timestamps use).
    virtual UtcTime UtcNow() const = 0;
    // A steadily increasing time since an arbitrary origin (what frames and delays use).
    virtual Monotonic MonotonicNow() const = 0;
};

// The real clocks of the machine.
class SystemClock final : public IClock {
public:
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
    Monotonic MonotonicNow() const override {
        return std::chrono::duration_cast<Monotonic>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

// A clock that only moves when told to. Advance() moves both the UTC and the monotonic time;
// SetUtcNow() moves the wall clock alone (a player changing the device's clock).
class ManualClock final : public IClock {
public:
    explicit ManualClock(UtcTime utcStart = UtcTime{std::chrono::seconds{1'700'000'000}})
        : _utc(utcStart) {}

    UtcTime UtcNow() const override { return _utc; }
    Monotonic MonotonicNow() const override { return _monotonic; }

    void Advance(Monotonic by) {
        _monotonic += by;
        _utc += std::chrono::duration_cast<UtcTime::duration>(by);
    }
    void AdvanceSeconds(double seconds) { Advance(FromSeconds(seconds)); }
    void SetUtcNow(UtcTime utc) { _utc = utc; }

    static Monotonic FromSeconds(double seconds) {
        return Monotonic{static_cast<std::int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5))};
    }

private:
    UtcTime _utc;
    Monotonic _monotonic{0};
};

}  // namespace Engine
