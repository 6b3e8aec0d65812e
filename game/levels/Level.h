#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/ui/PointerInput.h"
#include "game/GameServices.h"
#include "game/configs/LevelConfig.h"
#include "game/configs/TimerParameters.h"
#include "game/levels/ILevelView.h"

namespace GameScripts::Levels {

// One level being played: the countdown, the differences found, the penalty for a wrong tap,
// and whether it is won or lost. It knows nothing of drawing; the bound board reports hits.
//
//   None --Start--> Started --last find / ShowSolution--> Won (final)
//                   Started --tick with no time left--> Lost --ShowSolution--> Won
//
// The countdown runs only in Started and while not paused. A wrong tap costs time also while
// paused; the time never goes below 0, and the tick after it reaches 0 declares the loss.
class Level {
public:
    enum class LevelState : std::int32_t {
        None = 0,
        Started = 1,
        Won = 2,
        Lost = 3,
    };
    friend constexpr std::string_view EnumMemberName(LevelState state) {
        switch (state) {
            case LevelState::None:
                return "None";
            case LevelState::Started:
                return "Started";
            case LevelState::Won:
                return "Won";
            case LevelState::Lost:
                return "Lost";
        }
        return "None";
    }

    // Element 0 is the bottom picture, element 1 the top one; a missing picture is null.
    using Pictures = std::array<std::shared_ptr<Engine::Picture>, 2>;

    // Made only by the level factory.
    Level(Configs::LevelConfig levelConfig, Configs::TimerParameters timerParameters,
          Pictures images, int levelNumber, const GameServices& services);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    Engine::Event<Level&> LevelStarted;
    Engine::Event<Level&> LevelWin;
    Engine::Event<Level&> LevelLose;
    Engine::Event<float> TimerChanged;         // the new time left
    Engine::Event<int> DifferentCountChanged;  // the new count

    int LevelNumber() const { return _levelNumber; }  // 1-based, as the player sees it
    float Timer() const { return _timer; }            // seconds left, never negative
    int DifferentCount() const { return _differentCounter; }
    LevelState State() const { return _levelState; }
    bool Paused() const { return _paused; }
    // Won through the solution rather than by the player's finds.
    bool SolutionShown() const { return _solutionShown; }
    const std::shared_ptr<Engine::Picture>& BottomImage() const { return _images[0]; }
    const std::shared_ptr<Engine::Picture>& TopImage() const { return _images[1]; }
    const std::string& LevelId() const { return _levelConfig.Id; }
    const std::vector<Configs::LevelConfig::Frame>& Frames() const { return _levelConfig.Frames; }
    const Configs::TimerParameters& TimerParameters() const { return _timerParameters; }

    // Listens to the board's hits and wrong taps (leaving a board bound before).
    void BindViewToLevel(ILevelView& view);
    // Stops listening to the board. The session calls it when the level is replaced, so that
    // only the current level reacts to the board.
    void UnbindView();
    ILevelView* View() const { return _view; }

    void Start();
    // One frame; the session calls it while no pause condition is held.
    void Update();
    void Pause() { _paused = true; }
    void Unpause() { _paused = false; }
    // Reveals every remaining difference on the bound board and wins the level.
    void ShowSolution();

private:
    void SetTimer(float value);
    void SetDifferentCount(int count);
    void OnDifferentFound();
    void OnWrongPlace(Engine::UI::Vector2 position);
    void Win();
    void Lose();
    void SendFinish();

    Configs::LevelConfig _levelConfig;
    Configs::TimerParameters _timerParameters;
    Pictures _images;
    float _timer = 0.0f;
    int _differentCounter = 0;
    bool _paused = false;
    bool _solutionShown = false;
    LevelState _levelState = LevelState::None;
    ILevelView* _view = nullptr;
    int _levelNumber;
    const GameServices& _services;
    // The bound board's taps, and its going away.
    Engine::Subscriptions _viewTaps;
    Engine::Subscriptions _viewBinding;
};

}  // namespace GameScripts::Levels
