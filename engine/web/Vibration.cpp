// The game's vibration patterns on the browser's navigator.vibrate, where the browser has it
// (Android's browsers do; others have no vibrator to offer a page, and the call does nothing).

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/sdl/Platform.h"

// One pulse of `first` ms, or two with `gap` ms between them. False when the browser has no
// navigator.vibrate or refused (a page the player has not touched yet may not vibrate).
// clang-format off
EM_JS(int, spotdiff_page_vibrate, (int first, int gap, int second), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    return navigator.vibrate(gap > 0 ? [first, gap, second] : first) ? 1 : 0;
});
// clang-format on

namespace Engine::Sdl {

namespace {

class PageVibration final : public IHaptics {
public:
    void Play(HapticPattern pattern) override {
        // The same pulses as SDL's haptic device plays on the desktop.
        bool played = false;
        switch (pattern) {
            case HapticPattern::RigidImpact:
                played = spotdiff_page_vibrate(25, 0, 0) != 0;
                break;
            case HapticPattern::Warning:
                played = spotdiff_page_vibrate(70, 140, 70) != 0;
                break;
        }
        if (!played) Log::Debug("The browser did not vibrate");
    }
};

}  // namespace

std::unique_ptr<IHaptics> PlatformHaptics() {
    return std::make_unique<PageVibration>();
}

}  // namespace Engine::Sdl
