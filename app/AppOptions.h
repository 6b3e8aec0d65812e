#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "shell/scenes/LaunchOptions.h"

namespace CLI {
class App;
}

namespace App {

// The smallest --fixed-dt: a tenth of a millisecond of game time per frame.
inline constexpr double MinFixedDt = 0.0001;

// The command line of the spotdiff executable. What the scenes may know of it is `launch`
// (its data folder is empty here until the app has chosen one: SDL's per-user pref folder).
struct AppOptions {
    Core::Scenes::LaunchOptions launch;
    std::filesystem::path assetsDir;  // empty: "assets" next to the executable
    std::filesystem::path scriptPath;  // empty: no automation
    std::optional<double> fixedDt;     // seconds per frame, exactly
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string scene;  // a scene by name; empty: the scene the options ask for
};

// Adds the options above to `cli`, storing into `options`.
void AddOptions(CLI::App& cli, AppOptions& options);

// "540x960" → {540, 960}. Refuses sizes below 90 x 160 and above 16384.
Engine::Result<std::pair<int, int>> ParseWindowSize(std::string_view text);
// A logging mask: decimal, or hexadecimal with 0x, or binary with 0b.
Engine::Result<std::uint32_t> ParseMask(std::string_view text);

}  // namespace App
