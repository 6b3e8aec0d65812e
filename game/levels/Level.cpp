/*
 * Turns board events and frame ticks into the time left, the find count and the final state,
 * raising an event as each changes. BindViewToLevel connects a board, and Start lets Update begin
 * the countdown. From there finds lead to Win, wrong taps shorten the time, and an empty timer
 * leads to Lose. Both endings set the state, report it to analytics and then raise their event.
 */
#include "game/levels/Level.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/Audio.h"
#include "game/GamePreferences.h"

namespace GameScripts::Levels {

Level::Level(Configs::LevelConfig levelConfig, Configs::TimerParameters timerParameters,
             Pictures images, int levelNumber, const GameServices& services)
    : _levelConfig(std::move(levelConfig)),
      _timerParameters(timerParameters),
      _images(std::move(images)),
      _levelNumber(levelNumber),
      _services(services) {
    SetTimer(_timerParameters.LevelTimeLength);
    SetDifferentCount(0);
}

Level::~Level() {
    UnbindView();
}

void Level::BindViewToLevel(ILevelView& view) {
    // Drops the old subscriptions first; binding the same board twice would otherwise count each
    // find twice.
    UnbindView();
    _view = &view;
    _viewTaps.On(_view->DifferentClicked, this, &Level::OnDifferentFound);
    _viewTaps.On(_view->WrongPlaceClicked, this, &Level::OnWrongPlace);
    // Kept apart from the taps, so that after Win has cleared those, the level still hears the
    // board go away and resets `_view`.
    _viewBinding.On(_view->ViewDestroyed, this, &Level::UnbindView);
}

void Level::UnbindView() {
    _viewTaps.Clear();
    _viewBinding.Clear();
    _view = nullptr;
}

void Level::SetTimer(float value) {
    // In effect an equality test. It compares the value before clamping, so a penalty at 0 raises
    // TimerChanged with 0 again.
    if (std::abs(_timer - value) <= std::numeric_limits<float>::denorm_min()) return;
    _timer = std::max(value, 0.0f);
    TimerChanged.Raise(_timer);
}

void Level::SetDifferentCount(int count) {
    if (count == _differentCounter) return;
    _differentCounter = count;
    DifferentCountChanged.Raise(count);
}

void Level::Start() {
    _levelState = LevelState::Started;
    _services.analytics.CreateEvent("start_level")->AddParameter("level_id", LevelId()).Send();
    LevelStarted.Raise(*this);
}

void Level::Update() {
    if (_levelState != LevelState::Started || _paused) return;
    if (_timer <= 0.0f) {
        Lose();
        return;
    }
    SetTimer(_timer - _services.frame.DeltaTime());
}

void Level::OnDifferentFound() {
    if (_levelState == LevelState::None || _levelState == LevelState::Won) return;
    SetDifferentCount(_differentCounter + 1);
    // Compared after the increment: with 5 frames, the fifth find wins.
    if (static_cast<std::size_t>(_differentCounter) >= _levelConfig.Frames.size()) Win();
    if (_services.store.GetInt(GamePreferences::VIBRO_ENABLED_KEY, 0) == 1) {
        _services.haptics.Play(Engine::HapticPattern::RigidImpact);
    }
}

void Level::OnWrongPlace(Engine::UI::Vector2 /*position*/) {
    if (_levelState == LevelState::None || _levelState == LevelState::Won) return;
    _services.analytics.CreateEvent("wrong_action")
        ->AddParameter("level_id", LevelId())
        .AddParameter("action_id", "wrong_click")
        .Send();
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::WrongTap);
    // With 3 seconds left and a penalty of 5, the timer stops at 0; the loss itself is left to
    // Update.
    SetTimer(_timer - _timerParameters.TimePenalty);
}

void Level::ShowSolution() {
    if (_levelState == LevelState::Won) return;  // won once; a second win would count twice
    if (_view == nullptr) {
        Engine::Log::Warning("Level {}: ShowSolution without a bound board; winning anyway",
                             LevelId());
    } else {
        _view->ShowSolution();
    }
    // Set before Win, so that LevelWin listeners can already read it.
    _solutionShown = true;
    Win();
}

void Level::Win() {
    _viewTaps.Clear();  // the board stays bound (the solution, the won look), its taps end
    // Must precede SendFinish, which sends the state as the result.
    _levelState = LevelState::Won;
    SendFinish();
    LevelWin.Raise(*this);
}

void Level::Lose() {
    _levelState = LevelState::Lost;
    SendFinish();
    LevelLose.Raise(*this);
}

void Level::SendFinish() {
    _services.analytics.CreateEvent("finish_level")
        ->AddParameter("level_id", LevelId())
        .AddParameter("result", _levelState)
        .Send();
}

}  // namespace GameScripts::Levels
