#pragma once

#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/IKeyValueStore.h"
#include "game/UtcTimeText.h"
#include "game/configs/Configurations.h"

namespace GameScripts {

// The player's progress in the save: levels, lives, hints and the time a life was lost.
// Nothing is cached; every read and write goes to the store.
//
// A saved level or life count below 0 (a damaged or edited save) is read as 0, once, with a
// log line.
class PlayerPreferences {
public:
    static constexpr std::string_view LEVEL_KEY = "Level";
    static constexpr std::string_view CURRENT_LEVEL_KEY = "Current_Level";
    static constexpr std::string_view LIVES_KEY = "Health";
    static constexpr std::string_view HINTS_KEY = "Hints";
    static constexpr std::string_view HEALTH_LOSS_TIME_KEY = "HealthLossTime";

    // On a first run, stores the configured lives and hints.
    PlayerPreferences(Engine::IKeyValueStore& store, const Engine::IClock& clock,
                      const Configs::Configurations& configurations);

    // The furthest level index reached (0-based). Writing never lowers it.
    int Level() const;
    void SetLevel(int level);
    // The index of the level to play next, before the catalogue wraps.
    int CurrentLevel() const;
    void SetCurrentLevel(int level);
    int Lives() const;
    void SetLives(int lives);
    // Hints left; 1 when nothing is stored.
    int Hints() const;
    void SetHints(int hints);

    bool HasLossTime() const;
    // The stored loss time; the minimum date-time when none is stored. A stored text that is
    // not a time reads as now, so a damaged save neither grants nor takes lives.
    DateTime HealthLossTime() const;
    // Stores `time` to the second.
    void SetHealthLossTime(std::chrono::system_clock::time_point time);

    void RemoveKey(std::string_view key);

    // Makes the writes of one game step (a win, a lost life, a life back) one transaction for
    // as long as the returned object lives, so that a crash keeps all of them or none.
    [[nodiscard]] Engine::KeyValueTransaction BeginStep() {
        return Engine::KeyValueTransaction(_store);
    }

private:
    bool HasLives() const;
    bool HasHints() const;
    // Stores 0 under `key` when it holds an integer below 0, with a log line.
    void ClampNegative(std::string_view key);

    Engine::IKeyValueStore& _store;
    const Engine::IClock& _clock;
};

}  // namespace GameScripts
