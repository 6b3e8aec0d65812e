/*
 * Builds the level catalogue from the list the remote config names, and reads the game's tuning
 * values from the same config. Loading happens once, in the constructor: a fault in the list as a
 * whole ends it with an error text and no levels, while a fault in one entry drops only that
 * entry. The tuning getters keep no copy and ask the config on each call, with a fallback for a
 * missing value.
 */
#include "game/configs/Configurations.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace GameScripts::Configs {
namespace {

constexpr Engine::UI::Color TransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

Configurations::Configurations(Core::SDK::RemoteConfig& remoteConfig, Engine::Resources& resources)
    : _remoteConfig(remoteConfig), _resources(resources) {
    Initialize();
}

// The message is logged before it is moved into the member, as it may be empty afterwards.
void Configurations::FailCatalogue(std::string message) {
    Engine::Log::Error("Level catalogue: {}", message);
    _catalogueError = std::move(message);
}

// Every early return leaves the level list empty and the error set, so the two agree.
void Configurations::Initialize() {
    _levelConfigs.clear();
    _catalogueError.reset();

    const std::string name = _remoteConfig.GetString("local_levels_config", "");
    if (name.empty()) {
        FailCatalogue(
            "the config names no level list; set \"local_levels_config\" in RemoteConfig.json");
        return;
    }
    const std::optional<std::string> text = _resources.LoadText(name);
    if (!text) {
        FailCatalogue("the level list \"" + name + "\" was not found among the resources");
        return;
    }
    Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(*text, name);
    if (!parsed) {
        FailCatalogue(parsed.ErrorMessage());
        return;
    }
    if (!parsed->is_array()) {
        FailCatalogue("the level list \"" + name + "\" is not a JSON array of levels");
        return;
    }

    _levelConfigs.reserve(parsed->size());
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        // The conversion throws on an entry of the wrong shape. Catching inside the loop keeps the
        // levels after it.
        try {
            LevelConfig level = (*parsed)[i].get<LevelConfig>();
            if (std::optional<std::string> fault = FrameCountFault(level)) {
                Engine::Log::Error("Level catalogue \"{}\": entry {} left out: level \"{}\" {}",
                                   name, i, level.Id, *fault);
                continue;
            }
            // Later levels close the gap: if entry 3 is left out, entry 4 of the list becomes
            // index 3 here, while the log lines count by position in the list.
            _levelConfigs.push_back(std::move(level));
        } catch (const std::exception& e) {
            Engine::Log::Error("Level catalogue \"{}\": entry {} left out: {}", name, i, e.what());
        }
    }
    if (_levelConfigs.empty()) {
        FailCatalogue("the level list \"" + name + "\" holds no playable level");
    }
}

// The text has no subject, because the caller puts the level's id in front of it.
std::optional<std::string> Configurations::FrameCountFault(const LevelConfig& level) {
    if (level.Frames.size() != LevelConfig::FrameCount) {
        return fmt::format(
            "has {} frames, but the board has {} pairs and a win takes a find per frame",
            level.Frames.size(), LevelConfig::FrameCount);
    }
    return std::nullopt;
}

// Loads both pictures, so it costs far more than FrameCountFault; Initialize does not call it, and
// a level in the catalogue has not passed this check yet.
std::optional<std::string> Configurations::PicturesFault(const LevelConfig& level) const {
    // Both pictures must be there (a board without them cannot be won, and its clock would
    // still cost a life), and the frames must fit them.
    std::optional<std::pair<int, int>> bounds;
    for (const char* side : {"_top", "_bottom"}) {
        const std::string name = "Images/" + level.Id + side;
        auto picture = _resources.LoadPicture(name);
        if (!picture) return fmt::format("has no readable picture {}", name);
        // Keeps the smaller width and the smaller height of the two, since a frame must fit both
        // pictures: 1000 x 800 and 900 x 850 give 900 x 800.
        bounds = bounds ? std::pair{std::min(bounds->first, picture->Width()),
                                    std::min(bounds->second, picture->Height())}
                        : std::pair{picture->Width(), picture->Height()};
    }
    for (std::size_t i = 0; i < level.Frames.size(); ++i) {
        const LevelConfig::Frame& f = level.Frames[i];
        // Summed in 64 bits so that huge values in the list cannot overflow and slip past the
        // test. Within 900 x 800, a frame [850, 100, 60, 50] ends at 910 and is refused, while one
        // ending exactly at 900 fits.
        const std::int64_t right = std::int64_t{f[0]} + f[2];
        const std::int64_t bottom = std::int64_t{f[1]} + f[3];
        if (right > bounds->first || bottom > bounds->second) {
            return fmt::format("frame {} [{}, {}, {}, {}] does not lie inside its {} x {} picture",
                               i, f[0], f[1], f[2], f[3], bounds->first, bounds->second);
        }
    }
    return std::nullopt;
}

std::optional<Configs::TimerParameters> Configurations::TimerParameters() const {
    return _remoteConfig.TryGetObject<Configs::TimerParameters>("timer_parameters");
}

// With the fallback of 0, LiveController counts any number of lives from 0 up as full and runs no
// countdown.
int Configurations::MaxHealth() const {
    return _remoteConfig.GetInt("max_health", 0);
}

// Read as an integer, so the period is in whole seconds. The fallback of 0 makes LiveController
// refill the lives at once and log an error.
float Configurations::RecoveryTime() const {
    return static_cast<float>(_remoteConfig.GetInt("health_restore_time", 0));
}

// Reaches the save only when it holds no hint count yet; a later change in the config leaves
// existing players' hints alone.
int Configurations::DefaultHints() const {
    return _remoteConfig.GetInt("default_hints", 0);
}

Engine::UI::Color Configurations::LightModeColor() const {
    return _remoteConfig.GetColor("light_mode_color", TransparentBlack);
}

Engine::UI::Color Configurations::DarkModeColor() const {
    return _remoteConfig.GetColor("dark_mode_color", TransparentBlack);
}

float Configurations::BounceHintTime() const {
    return _remoteConfig.GetFloat("bounce_hint", 0.0f);
}

}  // namespace GameScripts::Configs
