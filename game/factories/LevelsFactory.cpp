/*
 * Turns a level index into a playable place in the catalogue and builds the level there from its
 * config entry, the countdown and a cached picture pair. Create and PicturesAt both search through
 * PlayableAt, so the same index gives them the same level. Faults are kept by place in the list
 * and pictures by id, in mutable members, so even const calls change shared state. LeaveOut adds
 * to that fault table later, and the next search passes over those places.
 */
#include "game/factories/LevelsFactory.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"

namespace GameScripts::Factories {

LevelsFactory::LevelsFactory(const Configs::Configurations& configurations,
                             const GameServices& services)
    : _configurations(configurations), _services(services) {
    // The ids are copied once, so the configuration must have loaded its list before the factory
    // is made: PicturesOf gives an empty pair for an id outside this set.
    for (const Configs::LevelConfig& config : _configurations.LevelConfigs()) {
        _levelIds.insert(config.Id);
    }
}

// Starts at the wrapped index and goes round the list at most once. With 5 levels, index 7 starts
// at place 2 and index -1 at place 4; if place 4 has a fault, place 0 is tried next. The result
// points into the configuration's own list, so it holds only until that list is replaced.
const Configs::LevelConfig* LevelsFactory::PlayableAt(int levelIndex) const {
    const auto& configs = _configurations.LevelConfigs();
    const int count = static_cast<int>(configs.size());
    // Wraps both ways, so a negative index (a damaged save) still names a level.
    const int index = count == 0 ? 0 : ((levelIndex % count) + count) % count;
    // Whether a level's frames fit its pictures is read when it is first made: one whose
    // frames do not is never played (the next one is, with a line naming it and the frame).
    int unnamed = 0;
    for (int step = 0; step < count; ++step) {
        const auto at = static_cast<std::size_t>((index + step) % count);
        const Configs::LevelConfig& config = configs[at];
        // By place in the list: two entries may share an id and not their frames.
        auto [checked, added] = _pictureFaults.try_emplace(at);
        // Only a new entry is checked and reported; a place seen before, or marked by LeaveOut,
        // keeps its stored answer and adds no log line.
        if (added) {
            checked->second = _configurations.PicturesFault(config);
            if (checked->second) ReportSkip(config.Id, *checked->second, unnamed);
        }
        if (!checked->second) {
            ReportUnnamed(unnamed);
            return &config;
        }
    }
    ReportUnnamed(unnamed);
    return nullptr;
}

void LevelsFactory::ReportSkip(const std::string& levelId, const std::string& fault,
                               int& unnamed) const {
    ++_skips;
    if (_skipsNamed < SkipsNamed) {
        ++_skipsNamed;
        Engine::Log::Error("Level catalogue: level \"{}\" {}; it is skipped", levelId, fault);
    } else {
        ++unnamed;
    }
}

void LevelsFactory::ReportUnnamed(int unnamed) const {
    if (unnamed == 0) return;
    Engine::Log::Error(
        "Level catalogue: {} more levels are skipped for missing or damaged pictures or frames "
        "that do not fit them ({} skipped so far)",
        unnamed, _skips);
}

std::vector<std::string> LevelsFactory::LeaveOut(const Engine::Picture& picture,
                                                 const std::string& reason) {
    std::vector<std::string> ids;
    // Matches by address among the pairs cached so far, so a picture that is not in the cache
    // leaves out no level.
    for (const auto& [id, pictures] : _levelsImages) {
        if (pictures[0].get() == &picture || pictures[1].get() == &picture) ids.push_back(id);
    }
    std::vector<std::string> leftOut;
    int unnamed = 0;
    const auto& configs = _configurations.LevelConfigs();
    for (std::size_t at = 0; at < configs.size(); ++at) {
        if (std::find(ids.begin(), ids.end(), configs[at].Id) == ids.end()) continue;
        // Indexing adds an empty entry for a place not checked yet; it gets the reason at once, so
        // PlayableAt will not read that level's headers.
        std::optional<std::string>& fault = _pictureFaults[at];
        if (fault) continue;
        fault = reason;
        ReportSkip(configs[at].Id, reason, unnamed);
        if (std::find(leftOut.begin(), leftOut.end(), configs[at].Id) == leftOut.end()) {
            leftOut.push_back(configs[at].Id);
        }
    }
    ReportUnnamed(unnamed);
    return leftOut;
}

std::shared_ptr<Levels::Level> LevelsFactory::Create(int levelIndex) const {
    const Configs::LevelConfig* playable = PlayableAt(levelIndex);
    if (!playable) {
        throw std::logic_error(
            "LevelsFactory: the level catalogue has no playable level; check "
            "\"local_levels_config\" and the level list it names");
    }
    const Configs::LevelConfig& config = *playable;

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
    // The id and frames come from the level found but the number from the index asked for, so
    // passing over a level leaves the numbering unbroken.
    return std::make_shared<Levels::Level>(config, timer, PicturesOf(config.Id), number, _services);
}

Levels::Level::Pictures LevelsFactory::PicturesAt(int levelIndex) const {
    const Configs::LevelConfig* playable = PlayableAt(levelIndex);  // as Create picks it
    return playable ? PicturesOf(playable->Id) : Levels::Level::Pictures{};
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
    // The pair is bottom first, then top, and is kept even when one is missing, so neither the
    // load nor the warning is repeated for this id.
    return _levelsImages[levelId] = {std::move(bottom), std::move(top)};
}

}  // namespace GameScripts::Factories
