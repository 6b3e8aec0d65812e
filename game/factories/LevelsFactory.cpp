#include "game/factories/LevelsFactory.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"

namespace GameScripts::Factories {

LevelsFactory::LevelsFactory(const Configs::Configurations& configurations,
                             const GameServices& services)
    : _configurations(configurations), _services(services) {
    for (const Configs::LevelConfig& config : _configurations.LevelConfigs()) {
        _levelIds.insert(config.Id);
    }
}

std::shared_ptr<Levels::Level> LevelsFactory::Create(int levelIndex) const {
    const auto& configs = _configurations.LevelConfigs();
    const int count = static_cast<int>(configs.size());
    if (count == 0) {
        throw std::logic_error(
            "LevelsFactory: the level catalogue is empty; check \"local_levels_config\" and the "
            "level list it names");
    }
    // Wraps both ways, so a negative index (a damaged save) still names a level.
    const int index = ((levelIndex % count) + count) % count;
    const Configs::LevelConfig& config = configs[static_cast<std::size_t>(index)];

    Configs::TimerParameters timer = FallbackTimerParameters;
    if (std::optional<Configs::TimerParameters> configured = _configurations.TimerParameters()) {
        timer = *configured;
    } else if (!_timerFallbackLogged) {
        _timerFallbackLogged = true;
        Engine::Log::Error(
            "RemoteConfig: \"timer_parameters\" is missing or not an object with "
            "\"level_time_length\" (seconds, more than 0) and \"time_penalty\"; using {} s and a "
            "{} s penalty",
            FallbackTimerParameters.LevelTimeLength, FallbackTimerParameters.TimePenalty);
    }
    // A damaged save may hold the largest index there is; its number then stays there.
    const int number = levelIndex < std::numeric_limits<int>::max() ? levelIndex + 1 : levelIndex;
    return std::make_shared<Levels::Level>(config, timer, PicturesOf(config.Id), number,
                                           _services);
}

Levels::Level::Pictures LevelsFactory::PicturesAt(int levelIndex) const {
    const auto& configs = _configurations.LevelConfigs();
    const int count = static_cast<int>(configs.size());
    if (count == 0) return {};
    const int index = ((levelIndex % count) + count) % count;  // wraps as Create does
    return PicturesOf(configs[static_cast<std::size_t>(index)].Id);
}

Levels::Level::Pictures LevelsFactory::PicturesOf(const std::string& levelId) const {
    if (auto it = _levelsImages.find(levelId); it != _levelsImages.end()) return it->second;
    if (!_levelIds.contains(levelId)) return {};
    std::shared_ptr<Engine::Picture> top =
        _services.resources.LoadPicture("Images/" + levelId + "_top");
    std::shared_ptr<Engine::Picture> bottom =
        _services.resources.LoadPicture("Images/" + levelId + "_bottom");
    if (!top || !bottom) {
        Engine::Log::Warning("Level \"{}\": picture Images/{}_{} is missing", levelId, levelId,
                             top ? "bottom" : "top");
    }
    return _levelsImages[levelId] = {std::move(bottom), std::move(top)};
}

}  // namespace GameScripts::Factories
