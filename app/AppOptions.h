#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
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
    std::filesystem::path assetsDir;   // empty: "assets" next to the executable
    std::filesystem::path scriptPath;  // empty: no automation
    std::optional<double> fixedDt;     // seconds per frame, exactly
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string scene;  // a scene by name; empty: the scene the options ask for
    std::optional<Engine::Log::Level> logLevel;  // empty: info in a release build, else debug
    bool verbose = false;     // every log line on the terminal too, not only warnings and errors
    std::string commandLine;  // the arguments as given, for the log's first line
    std::filesystem::path frameStatsPath;  // empty: the frame timer writes no file
    std::string analyticsEndpoint;         // empty: analytics go to the data folder's .jsonl files
};

class SceneRegistry;

// The version the executable reports (--version, the log's first line).
std::string_view Version();

// Adds the options above (and --version) to `cli`, storing into `options`.
void AddOptions(CLI::App& cli, AppOptions& options);

// Parses the command line into `options`, with the scenes' own options. Returns the exit code
// when the run ends here: 0 after --help or --version, 1 (ExitFailure) for a bad option, with
// the reason on stderr. Nothing when the game should run.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    const SceneRegistry& scenes);

// "540x960" → {540, 960}. Refuses sizes below 90 x 160 and above 16384.
Engine::Result<std::pair<int, int>> ParseWindowSize(std::string_view text);
// A logging mask: decimal, or hexadecimal with 0x, or binary with 0b.
Engine::Result<std::uint32_t> ParseMask(std::string_view text);
// A random seed: a whole number from 0 to 2^64 - 1 (a minus sign is refused, not wrapped).
Engine::Result<std::uint64_t> ParseSeed(std::string_view text);
// "debug", "info", "warning" or "error".
Engine::Result<Engine::Log::Level> ParseLogLevel(std::string_view text);

}  // namespace App
