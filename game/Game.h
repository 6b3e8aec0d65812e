#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "game/GamePreferences.h"
#include "game/GameServices.h"
#include "game/LiveController.h"
#include "game/PlayerPreferences.h"
#include "game/Settings.h"
#include "game/configs/Configurations.h"
#include "game/factories/LevelsFactory.h"
#include "game/levels/Level.h"
#include "game/levels/LevelFiles.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/interfaces/ISdk.h"

namespace GameScripts {

// The game session: owns the configuration, the catalogue, the saved progress and settings,
// the lives and the level being played, and ticks that level once per frame unless a pause
// condition is held. Created once, after the config store has loaded; lives for the rest of
// the app's life.
class Game {
public:
    // Pause conditions held by the session itself; the settings window holds "open_settings".
    static constexpr std::string_view AppFocusCondition = "app_focus";
    static constexpr std::string_view AppPauseCondition = "app_pause";
    static constexpr std::string_view OpenSettingsCondition = "open_settings";

    // Only Create makes a Game.
    class Passkey {
        friend class Game;
        Passkey() = default;
    };

    // The session over a loaded config store, or, when the level list is missing, unreadable
    // or empty, an error whose message names the resource and the fault (for start-up to show
    // on screen). The relay and the services must outlive the session.
    static Engine::Result<std::unique_ptr<Game>> Create(
        Core::Interfaces::ISdk& sdk, Core::MonoEventsBroadcaster& eventsBroadcaster,
        const GameServices& services);

    Game(Passkey, Core::MonoEventsBroadcaster& eventsBroadcaster, const GameServices& services,
         std::unique_ptr<Configs::Configurations> configurations);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine::Event<Levels::Level&> LevelStarted;
    Engine::Event<Levels::Level&> LevelWin;   // progress is already saved
    Engine::Event<Levels::Level&> LevelLose;  // the life is already taken
    // The level's pictures could not be fetched (offline, never fetched before): it has not
    // started, and leaving it costs nothing.
    Engine::Event<Levels::Level&> LevelPicturesMissing;
    // The level in play cannot be played now, for the reason given to the player (its picture
    // cannot be decoded, ...). It is abandoned without a life taken and the session's current level
    // is already the next one the catalogue offers, made but not started (with none left to offer,
    // the abandoned level stays, paused).
    Engine::Event<const std::string&> LevelUnplayable;

    GameScripts::PlayerPreferences& PlayerPreferences() { return *_playerPreferences; }
    // The pictures of the level at `levelIndex` (as CreateNewLevel would make it), for
    // decoding them before that level is shown.
    Levels::Level::Pictures PicturesOfLevel(int levelIndex) const {
        return _levelsFactory->PicturesAt(levelIndex);
    }
    const Configs::Configurations& Configurations() const { return *_configurations; }
    GameScripts::GamePreferences& GamePreferences() { return *_gamePreferences; }
    GameScripts::Settings& Settings() { return *_settings; }
    // The level being played; null until the first CreateNewLevel. The caller shares its
    // ownership: a screen may keep a level after it was replaced (it is then detached from the
    // session and the board, and no longer ticks) for as long as it likes.
    const std::shared_ptr<Levels::Level>& Level() const { return _level; }
    GameScripts::LiveController& LiveController() { return *_liveController; }
    Core::MonoEventsBroadcaster& EventsBroadcaster() { return _eventsBroadcaster; }
    // The engine and host services the session was made with (analytics, haptics, ...).
    const GameServices& Services() const { return _services; }
    // The number of the furthest level reached, 1-based.
    int LevelNumber() const {
        const int level = _playerPreferences->Level();
        return level < std::numeric_limits<int>::max() ? level + 1 : level;
    }
    bool IsPaused() const { return !_pauseConditions.empty(); }
    // Whether the catalogue still has a level to offer (LevelCannotBePlayed may leave out the
    // last one).
    bool AnyLevelPlayable() const { return _levelsFactory->AnyPlayable(); }

    // Replaces the current level by a new one at the saved "Current_Level" index.
    void CreateNewLevel();
    // Starts the current level if a life is left to play it, once its pictures are there:
    // at once when they were fetched ahead; else when they arrive, or never, with
    // LevelPicturesMissing, when they cannot be had.
    void StartLevel();
    // Fetches the pictures of the level at `levelIndex` ahead of its play; `done`, when given,
    // hears whether they are there.
    void PrefetchLevel(int levelIndex, std::function<void(bool)> done = {});
    // The pictures of the level CreateNewLevel makes next and of the one after.
    void PrefetchUpcomingLevels();
    // Abandons the current level, moves the progress on and starts the next level.
    void SkipLevel();
    // The one way to say that a level cannot be played now: every level showing `picture` is
    // left out of the catalogue from now on (logged once, as the catalogue logs a skipped
    // level), and the level in play, when it shows it, ends as LevelUnplayable says. A picture
    // no level shows, or one reported before, changes nothing. True when a level was left out.
    // `reason` follows the level's id in the log ("has a picture that cannot be decoded ...");
    // `forPlayer` is what LevelUnplayable hands the screen.
    bool LevelCannotBePlayed(const Engine::Picture& picture, const std::string& reason,
                             const std::string& forPlayer);
    void GamePaused(std::string_view condition);
    void GameResume(std::string_view condition);

private:
    void OnUpdate();
    void OnApplicationFocusChanged(bool hasFocus);
    void OnApplicationPauseChanged(bool paused);
    void OnLevelStarted(Levels::Level& level);
    void OnLevelWin(Levels::Level& level);
    void OnLevelLose(Levels::Level& level);
    void AdvanceProgress();

    std::unique_ptr<Configs::Configurations> _configurations;  // the factory reads it
    std::unique_ptr<Factories::LevelsFactory> _levelsFactory;
    std::set<std::string, std::less<>> _pauseConditions;
    std::unique_ptr<GameScripts::PlayerPreferences> _playerPreferences;
    std::unique_ptr<GameScripts::GamePreferences> _gamePreferences;
    std::unique_ptr<GameScripts::Settings> _settings;
    std::shared_ptr<Levels::Level> _level;
    std::unique_ptr<GameScripts::LiveController> _liveController;
    Levels::LevelFiles _levelFiles;
    std::shared_ptr<Levels::Level> _startWaiting;  // the level whose pictures StartLevel awaits
    Core::MonoEventsBroadcaster& _eventsBroadcaster;
    const GameServices& _services;
    Engine::Subscriptions _relayEvents;
    Engine::Subscriptions _levelEvents;  // the current level's
};

}  // namespace GameScripts
