/*
 * Runs the course of the game: it creates the current level, starts it once its pictures are here,
 * updates it each frame and moves the saved progress on. Create checks the catalogue before any
 * Game is built, and the constructor wires the parts together and listens to the application's
 * events. A level's own events come in through _levelEvents, change progress or lives, and are
 * then raised again for the game's listeners. CreateNewLevel replaces the level without starting
 * it; StartLevel is a separate step. Updates stop while any pause condition is held.
 */
#include "game/Game.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "shell/sdk/RemoteConfig.h"

namespace GameScripts {

Engine::Result<std::unique_ptr<Game>> Game::Create(Core::Interfaces::ISdk& sdk,
                                                   Core::MonoEventsBroadcaster& eventsBroadcaster,
                                                   const GameServices& services) {
    auto configurations =
        std::make_unique<Configs::Configurations>(sdk.RemoteConfig(), services.resources);
    if (const auto& error = configurations->CatalogueError()) {
        return Engine::Result<std::unique_ptr<Game>>::Failure("The levels could not be loaded: " +
                                                              *error);
    }
    // This factory serves only the check; the constructor builds the lasting one from the same
    // configurations. Moving the unique_ptr does not move the object it owns, so references to it
    // stay valid.
    if (!Factories::LevelsFactory(*configurations, services).AnyPlayable()) {
        return Engine::Result<std::unique_ptr<Game>>::Failure(
            "The levels could not be loaded: no level has both its pictures and frames that fit "
            "them; check the Images folder");
    }
    return std::make_unique<Game>(Passkey{}, eventsBroadcaster, services,
                                  std::move(configurations));
}

Game::Game(Passkey, Core::MonoEventsBroadcaster& eventsBroadcaster, const GameServices& services,
           std::unique_ptr<Configs::Configurations> configurations)
    : _configurations(std::move(configurations)),
      _levelFiles(services.fetchFile),
      _eventsBroadcaster(eventsBroadcaster),
      _services(services) {
    // The order matters: each part takes references to earlier ones, such as the settings to
    // _gamePreferences and the lives controller to _playerPreferences.
    _levelsFactory = std::make_unique<Factories::LevelsFactory>(*_configurations, _services);
    _playerPreferences = std::make_unique<GameScripts::PlayerPreferences>(
        _services.store, _services.clock, *_configurations);
    _gamePreferences = std::make_unique<GameScripts::GamePreferences>(_services.store);
    _settings = std::make_unique<GameScripts::Settings>(*_gamePreferences);
    _liveController = std::make_unique<GameScripts::LiveController>(
        *_playerPreferences, *_configurations, _eventsBroadcaster, _services);

    // After the lives controller, so that on every frame and pause change it runs first.
    _relayEvents.On(_eventsBroadcaster.OnUpdate, this, &Game::OnUpdate);
    _relayEvents.On(_eventsBroadcaster.ApplicationFocusChanged, this,
                    &Game::OnApplicationFocusChanged);
    _relayEvents.On(_eventsBroadcaster.ApplicationPauseChanged, this,
                    &Game::OnApplicationPauseChanged);
}

Game::~Game() = default;

void Game::CreateNewLevel() {
    // Dropped first, so the outgoing level can no longer change progress or lives.
    _levelEvents.Clear();
    // Only the current level may react to the board.
    if (_level) _level->UnbindView();
    _level = _levelsFactory->Create(_playerPreferences->CurrentLevel());
    _levelEvents.On(_level->LevelWin, this, &Game::OnLevelWin);
    _levelEvents.On(_level->LevelLose, this, &Game::OnLevelLose);
    _levelEvents.On(_level->LevelStarted, this, &Game::OnLevelStarted);
}

void Game::StartLevel() {
    // A repeated call while this level's pictures are on their way does nothing. If the level was
    // replaced meanwhile, _startWaiting still holds the old one, which differs from _level, so the
    // new level can start.
    if (!_level || _liveController->IsEmpty() || _startWaiting == _level) return;
    // Set before the fetch, so if the answer comes during the call, the reset in the callback is
    // what remains.
    _startWaiting = _level;
    const Levels::Level::Pictures pictures{_level->BottomImage(), _level->TopImage()};
    // The callback holds the level weakly and so does not itself keep a replaced level alive.
    _levelFiles.Fetch(pictures, [this, level = std::weak_ptr<Levels::Level>(_level)](bool here) {
        const std::shared_ptr<Levels::Level> waited = level.lock();
        // Replaced while its pictures came: the new level has its own start.
        if (!waited || waited != _level) return;
        // Cleared on failure too, so a later StartLevel can try the fetch again.
        _startWaiting = nullptr;
        if (here) {
            waited->Start();
            return;
        }
        Engine::Log::Warning("Level {}: its pictures could not be fetched; it does not start",
                             waited->LevelNumber());
        LevelPicturesMissing.Raise(*waited);
    });
}

void Game::PrefetchLevel(int levelIndex, std::function<void(bool)> done) {
    _levelFiles.Fetch(_levelsFactory->PicturesAt(levelIndex), std::move(done));
}

void Game::PrefetchUpcomingLevels() {
    const int current = _playerPreferences->CurrentLevel();
    PrefetchLevel(current);
    // Adding 1 to the largest int would overflow, so there only the current level is fetched.
    if (current < std::numeric_limits<int>::max()) PrefetchLevel(current + 1);
}

void Game::SkipLevel() {
    if (!_level) return;
    // Sent before progress moves, while _level is still the one being skipped.
    _services.analytics.CreateEvent("skip_level")
        ->AddParameter("level_id", _level->LevelId())
        .Send();
    // Progress must move before CreateNewLevel, which reads it to choose the level. With no lives
    // left, StartLevel then returns and the new level stays unstarted.
    AdvanceProgress();
    CreateNewLevel();
    StartLevel();
}

bool Game::LevelCannotBePlayed(const Engine::Picture& picture, const std::string& reason,
                               const std::string& forPlayer) {
    const std::vector<std::string> leftOut = _levelsFactory->LeaveOut(picture, reason);
    // False means that no level was left out because of this picture; true means at least one was,
    // whether or not it was in play.
    if (leftOut.empty()) return false;
    // Pictures are compared by address, so only the very object the level holds counts, not an
    // equal copy.
    const bool inPlay =
        _level && _level->State() == Levels::Level::LevelState::Started &&
        (_level->TopImage().get() == &picture || _level->BottomImage().get() == &picture);
    if (!inPlay) return true;
    // No life is taken: the level is let go before its clock can run out, and the progress
    // stays where it is, so the same place in the catalogue now holds the next level.
    _levelEvents.Clear();
    _level->UnbindView();
    if (_levelsFactory->AnyPlayable()) {
        // The replacement is created but not started here.
        CreateNewLevel();
    } else {
        // Nothing can take its place, so the old level stays in _level, cut off from the board and
        // from its events, and paused.
        _level->Pause();
    }
    // Raised last, so listeners already find the replacement in place.
    LevelUnplayable.Raise(forPlayer);
    return true;
}

void Game::GamePaused(std::string_view condition) {
    _pauseConditions.emplace(condition);
}

void Game::GameResume(std::string_view condition) {
    // Resuming a condition that is not held does nothing, so an unmatched resume is harmless to
    // the others.
    auto it = _pauseConditions.find(condition);
    if (it != _pauseConditions.end()) _pauseConditions.erase(it);
}

void Game::OnUpdate() {
    // Every condition has to end: if focus is lost and the application is also paused, regaining
    // focus removes one and the level still waits for the other.
    if (!_pauseConditions.empty()) return;
    if (_level) _level->Update();
}

void Game::OnApplicationFocusChanged(bool hasFocus) {
    if (hasFocus) {
        GameResume(AppFocusCondition);
    } else {
        GamePaused(AppFocusCondition);
    }
}

void Game::OnApplicationPauseChanged(bool paused) {
    // The flag runs opposite to the focus one: true holds the game here and releases it there.
    if (paused) {
        GamePaused(AppPauseCondition);
    } else {
        GameResume(AppPauseCondition);
    }
}

void Game::OnLevelStarted(Levels::Level& level) {
    LevelStarted.Raise(level);
}

void Game::OnLevelWin(Levels::Level& level) {
    // Done before the event, so listeners read the next index from the preferences while the level
    // passed to them is still the one won.
    AdvanceProgress();
    LevelWin.Raise(level);
}

void Game::OnLevelLose(Levels::Level& level) {
    // The life is taken first, so listeners to LevelLose see the reduced count.
    _liveController->HitHealth();
    LevelLose.Raise(level);
}

// The step object lives until the function returns, so both writes fall within it; keep it a named
// variable.
void Game::AdvanceProgress() {
    // Both keys or neither: a crash in between would leave the level played again but counted.
    const auto step = _playerPreferences->BeginStep();
    // At the largest index (only a damaged save holds it) progress stays where it is.
    const int current = _playerPreferences->CurrentLevel();
    _playerPreferences->SetCurrentLevel(current < std::numeric_limits<int>::max() ? current + 1
                                                                                  : current);
    // Read back instead of computed again, so both keys get the same index: from 7, both become 8.
    _playerPreferences->SetLevel(_playerPreferences->CurrentLevel());
}

}  // namespace GameScripts
