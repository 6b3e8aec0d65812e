#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "game/GameServices.h"
#include "game/configs/Configurations.h"
#include "game/levels/Level.h"

namespace GameScripts::Factories {

// Turns a level index into a ready Level. A level's pictures are looked up when it is first
// made (their handles only know their sizes; pixels are decoded on first draw) and kept, so
// making the factory and showing a level cost the same however long the catalogue.
class LevelsFactory {
public:
    // The countdown used when the config has no readable "timer_parameters".
    static constexpr Configs::TimerParameters FallbackTimerParameters{90.0f, 5.0f};

    LevelsFactory(const Configs::Configurations& configurations, const GameServices& services);

    // The level at `levelIndex`; past the end the catalogue starts again at the first level.
    // The level's number is levelIndex + 1, so it keeps growing when the catalogue repeats.
    // Throws std::logic_error when the catalogue is empty.
    std::shared_ptr<Levels::Level> Create(int levelIndex) const;
    // Whether any level of the catalogue can be played: its frames fit its pictures, which are
    // there. Looks only as far as the first one that can.
    bool AnyPlayable() const { return PlayableAt(0) != nullptr; }

    // The picture pair of a level id (both empty when unknown).
    Levels::Level::Pictures PicturesOf(const std::string& levelId) const;
    // The picture pair of the level Create(levelIndex) makes (both empty with no catalogue).
    Levels::Level::Pictures PicturesAt(int levelIndex) const;

private:
    const Configs::Configurations& _configurations;
    // Every level id of the catalogue, and the picture pairs looked up so far.
    std::unordered_set<std::string> _levelIds;
    mutable std::unordered_map<std::string, Levels::Level::Pictures> _levelsImages;
    const GameServices& _services;
    // The level Create(levelIndex) plays: that one, or the next whose frames fit its
    // pictures; null when none does.
    const Configs::LevelConfig* PlayableAt(int levelIndex) const;

    // Each level's fit with its pictures, by its place in the list, read when it is first
    // made: the fault, or nothing.
    mutable std::unordered_map<std::size_t, std::optional<std::string>> _pictureFaults;
    mutable bool _timerFallbackLogged = false;  // the missing countdown is reported once
};

}  // namespace GameScripts::Factories
