#pragma once

// The haptic patterns over SDL's haptic API (on Android that is the phone's vibrator). Where
// no device exists, each call is recorded and written to the debug log instead.

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/IHaptics.h"

struct _SDL_Haptic;

namespace Engine::Sdl {

class SdlHaptics final : public IHaptics {
public:
    enum class Mode {
        Device,      // use the first haptic device when there is one
        RecordOnly,  // never touch a device (headless runs, tests)
    };

    SdlHaptics(Mode mode, const IClock& clock);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPattern pattern) override;
    // Plays the later pulses of a pattern when their time has come; call once a frame.
    void Update();

    bool HasDevice() const { return _haptic != nullptr; }
    // The most recent patterns played, oldest first (at most RecordLimit).
    const std::deque<HapticPattern>& Played() const { return _played; }
    static constexpr std::size_t RecordLimit = 64;

private:
    struct Deleter {
        void operator()(_SDL_Haptic* haptic) const;
    };
    void Pulse(float strength, unsigned milliseconds);

    const IClock& _clock;
    bool _subsystem = false;
    std::unique_ptr<_SDL_Haptic, Deleter> _haptic;
    std::deque<HapticPattern> _played;
    IClock::Monotonic _secondPulseAt{-1};
};

}  // namespace Engine::Sdl
