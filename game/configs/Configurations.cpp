#include "game/configs/Configurations.h"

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

void Configurations::FailCatalogue(std::string message) {
    Engine::Log::Error("Level catalogue: {}", message);
    _catalogueError = std::move(message);
}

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
        try {
            _levelConfigs.push_back((*parsed)[i].get<LevelConfig>());
        } catch (const std::exception& e) {
            Engine::Log::Error("Level catalogue \"{}\": entry {} left out: {}", name, i, e.what());
        }
    }
    if (_levelConfigs.empty()) {
        FailCatalogue("the level list \"" + name + "\" holds no playable level");
    }
}

std::optional<Configs::TimerParameters> Configurations::TimerParameters() const {
    return _remoteConfig.TryGetObject<Configs::TimerParameters>("timer_parameters");
}

int Configurations::MaxHealth() const {
    return _remoteConfig.GetInt("max_health", 0);
}

float Configurations::RecoveryTime() const {
    return static_cast<float>(_remoteConfig.GetInt("health_restore_time", 0));
}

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
