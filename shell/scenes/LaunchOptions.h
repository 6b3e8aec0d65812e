#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Core::Scenes {

// Insets of the window's safe area (notches, rounded corners, system bars), in window pixels.
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

// What a scene may know of how the app was launched: a small set of values, not the whole
// command line. The app fills it from its options; tests fill it by hand.
struct LaunchOptions {
    std::filesystem::path dataDir;  // the save, the log and analytics output live here
    bool headless = false;          // offscreen software rendering, no audio device
    // The device's safe area, when a tester asks for one; nothing: the window's own.
    std::optional<SafeAreaInsets> safeArea;
    // Added to the UTC clock, so a tester can jump ahead (lives recovery) without waiting. The
    // app applies it: the context's clock already runs this far off the real time.
    std::int64_t clockOffsetSeconds = 0;
    bool consoleEnabled = false;  // the in-game debug console may be opened
    int previewLevel = 0;         // 1-based level to open on its own; 0: not asked for
    // The service host's logging mask, replacing the settings asset's; nothing: the asset's.
    std::optional<std::uint32_t> logModules;
};

}  // namespace Core::Scenes
