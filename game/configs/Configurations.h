#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/DrawList.h"
#include "game/configs/LevelConfig.h"
#include "game/configs/TimerParameters.h"
#include "shell/sdk/RemoteConfig.h"

namespace GameScripts::Configs {

// The game's typed view of the tuning table. Every property reads the store again; only the
// level catalogue is read once, by Initialize.
//
// The catalogue is the JSON array in the text resource named by "local_levels_config". Levels
// that are malformed, whose id could not safely name a picture, or that do not list one frame
// per marker pair are left out with a log line; a catalogue that is missing, unreadable or left
// empty sets CatalogueError instead. Reading the list touches no picture, so start-up costs the
// same with thirty levels or thousands: whether a level's frames lie inside its pictures is
// asked when the level is made (PicturesFault).
class Configurations {
public:
    Configurations(Core::SDK::RemoteConfig& remoteConfig, Engine::Resources& resources);

    // Loads the level list into LevelConfigs (replacing it).
    void Initialize();

    const std::vector<LevelConfig>& LevelConfigs() const { return _levelConfigs; }
    // Why `level`'s frames do not fit its pictures (reading their headers), or nothing when
    // they do or it has no pictures.
    std::optional<std::string> PicturesFault(const LevelConfig& level) const;
    // Why the catalogue could not be used: the resource and the fault. Nothing when usable.
    const std::optional<std::string>& CatalogueError() const { return _catalogueError; }

    // "timer_parameters"; a fresh record at every read, nothing when missing or unreadable.
    std::optional<Configs::TimerParameters> TimerParameters() const;
    int MaxHealth() const;                     // "max_health", default 0
    float RecoveryTime() const;                // "health_restore_time" in whole seconds
    int DefaultHints() const;                  // "default_hints", default 0
    Engine::UI::Color LightModeColor() const;  // "light_mode_color", transparent black
    Engine::UI::Color DarkModeColor() const;   // "dark_mode_color", transparent black
    float BounceHintTime() const;              // "bounce_hint", default 0

private:
    void FailCatalogue(std::string message);
    // Why `level` could never be won on the board (its frame count), or nothing.
    static std::optional<std::string> FrameCountFault(const LevelConfig& level);

    Core::SDK::RemoteConfig& _remoteConfig;
    Engine::Resources& _resources;
    std::vector<LevelConfig> _levelConfigs;
    std::optional<std::string> _catalogueError;
};

}  // namespace GameScripts::Configs
