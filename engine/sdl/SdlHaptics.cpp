/*
 * Turns haptic patterns into rumble pulses on the first device that both opens and supports
 * rumble. Play() records the pattern and starts its first pulse at once; a warning also sets a
 * deadline, which Update() polls to start the second pulse without blocking.
 */
#include "engine/sdl/SdlHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine::Sdl {

namespace {

const char* NameOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::RigidImpact:
            return "rigid impact";
        case HapticPattern::Warning:
            return "warning";
    }
    return "?";
}

// The warning is two pulses this far apart.
constexpr std::chrono::milliseconds WarningGap{140};

}  // namespace

void SdlHaptics::Deleter::operator()(_SDL_Haptic* haptic) const {
    if (haptic) SDL_HapticClose(haptic);
}

SdlHaptics::SdlHaptics(Mode mode, const IClock& clock) : _clock(clock) {
    if (mode == Mode::RecordOnly) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Debug("No haptics ({}); vibration is recorded only", SDL_GetError());
        return;
    }
    _subsystem = true;
    for (int i = 0; i < SDL_NumHaptics() && !_haptic; ++i) {
        _haptic.reset(SDL_HapticOpen(i));
        // A device that opens but cannot rumble is closed again, which lets the loop try the next
        // index.
        if (_haptic && SDL_HapticRumbleInit(_haptic.get()) != 0) _haptic.reset();
    }
    if (_haptic) {
        Log::Info("Haptic device open");
    } else {
        Log::Debug("No haptic device; vibration is recorded only");
    }
}

SdlHaptics::~SdlHaptics() {
    // Closed by hand because the member's own destructor would run only after the subsystem had
    // quit.
    _haptic.reset();
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticPattern pattern) {
    _played.push_back(pattern);
    if (_played.size() > RecordLimit) _played.pop_front();
    if (!_haptic) {
        Log::Debug("Haptic {} (no device)", NameOf(pattern));
        return;
    }
    switch (pattern) {
        case HapticPattern::RigidImpact:
            Pulse(0.9f, 25);
            break;
        case HapticPattern::Warning:
            Pulse(0.6f, 70);
            // Counted from start to start: a warning at 1000 ms pulses until 1070 and again from
            // 1140. Another warning before then moves the deadline, so the two share one late
            // pulse.
            _secondPulseAt = _clock.MonotonicNow() + WarningGap;
            break;
    }
}

void SdlHaptics::Update() {
    // A negative time means that no pulse is pending.
    if (_secondPulseAt.count() < 0 || _clock.MonotonicNow() < _secondPulseAt) return;
    _secondPulseAt = IClock::Monotonic{-1};
    Pulse(0.6f, 70);
}

void SdlHaptics::Pulse(float strength, unsigned milliseconds) {
    if (_haptic && SDL_HapticRumblePlay(_haptic.get(), strength, milliseconds) != 0) {
        Log::Debug("Haptic pulse failed: {}", SDL_GetError());
    }
}

}  // namespace Engine::Sdl
