#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

    // Leaves out, from now on, every level that shows `picture` (found only once it cannot be
    // decoded, which the catalogue does not try at start-up): Create and PicturesAt pass over
    // them as over a level whose frames do not fit, and the line naming each gives `reason`.
    // The ids left out now; none when no level shows it or they were left out already.
    std::vector<std::string> LeaveOut(const Engine::Picture& picture, const std::string& reason);

    // A level skipped is named in the log for the first few; past them one line per search
    // says how many more were.
    static constexpr int SkipsNamed = 3;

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
    mutable int _skipsNamed = 0;                // skipped levels named in the log so far
    mutable int _skips = 0;                     // and all of them
    // Names a level skipped for `fault`, or counts it into `unnamed` past the first few.
    void ReportSkip(const std::string& levelId, const std::string& fault, int& unnamed) const;
    void ReportUnnamed(int unnamed) const;
};

}  // namespace GameScripts::Factories
