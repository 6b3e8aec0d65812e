#pragma once

// The level preview: `spotdiff --preview-level N` plays level N (1-based, as the player sees
// it) on a board that fills the whole canvas, through the real parts of the game: the config
// store with its load delay, the configuration and catalogue, the level factory, a started
// Level bound to the board, the wrong-tap effect, sounds, haptics and analytics. Around the
// pictures a small readout shows the countdown, the finds and a hint button (key H does the
// same). `--show-frames` outlines every frame of the level, for content makers.
//
// The preview keeps its own in-memory save, seeded from the player's settings, so playing a
// level here never spends the player's hints or touches their progress.
//
// Keys: H a hint, R the level again, Escape (or the back key) quits.

#include <memory>
#include <string_view>

#include "shell/scenes/IScene.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Image;
class Node;
class TweenRunner;
class ScopedTweenRunner;
}  // namespace Engine::UI

namespace Core::SDK {
class SDK;
}

namespace GameScripts {
class Audio;
class ErrorAnimator;
class PlayerPreferences;
struct GameServices;
namespace Configs {
class Configurations;
}
namespace Factories {
class LevelsFactory;
}
namespace Levels {
class Level;
class LevelView;
}  // namespace Levels
}  // namespace GameScripts

namespace App {

class PreviewHud;
class SceneRegistry;

struct PreviewLevelOptions {
    int levelNumber = 0;  // 1-based; 0: the launch options' level (the first one when none)
    bool showFrames = false;
};

class PreviewLevelScene final : public Core::Scenes::IScene {
public:
    // How far apart two fingers must spread, in reference units, to zoom from 1 to 2. The
    // picture's own default sensitivity is per screen pixel and too small to feel on a phone.
    static constexpr float PinchSpreadForFullZoom = 600;
    // The wait after a win before the win sound, as on the game screen.
    static constexpr int WinSoundDelayMilliseconds = 3000;
    // Time left at which the countdown turns red and the clock ticks.
    static constexpr float LowTimeSeconds = 10;
    // Hints handed out when the stock is empty (the game does this after an advert).
    static constexpr int HintRefill = 3;

    explicit PreviewLevelScene(PreviewLevelOptions options);
    ~PreviewLevelScene() override;

    void Build(Core::Scenes::SceneContext& context) override;
    void Update(float deltaTime) override;
    void Teardown() override;

    // What tests and benchmarks look at; null until the config has loaded.
    bool BoardShown() const { return _boardShown; }
    GameScripts::Levels::LevelView* Board() const { return _board; }
    GameScripts::Levels::Level* CurrentLevel() const { return _level.get(); }

private:
    void ShowBoard();
    void ShowFailure(const std::string& message);
    void UpdateZoomSensitivity();
    void UnsubscribeLevel();

    void OnTimerChanged(float timer);
    void OnDifferentCountChanged(int count);
    void OnLevelWin(GameScripts::Levels::Level& level);
    void OnLevelLose(GameScripts::Levels::Level& level);
    Engine::Task<> PlayWinSoundLater();
    void OnUseHint();
    void RefreshHintButton();
    void OnKey(std::string_view key);
    void OnBack();
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool focused);

    PreviewLevelOptions _options;
    Core::Scenes::SceneContext* _context = nullptr;

    std::unique_ptr<Engine::UI::TweenRunner> _tweens;
    std::unique_ptr<Engine::UI::ScopedTweenRunner> _tweenScope;
    Engine::MemoryKeyValueStore _store;  // the preview's own save
    std::unique_ptr<Core::SDK::SDK> _sdk;
    std::unique_ptr<GameScripts::Audio> _audio;
    std::unique_ptr<GameScripts::GameServices> _services;
    std::unique_ptr<GameScripts::Configs::Configurations> _configurations;
    std::unique_ptr<GameScripts::PlayerPreferences> _playerPreferences;
    std::unique_ptr<GameScripts::Factories::LevelsFactory> _levelsFactory;
    std::shared_ptr<GameScripts::Levels::Level> _level;

    Engine::UI::Node* _boardLayer = nullptr;
    Engine::UI::Node* _effectsLayer = nullptr;
    std::unique_ptr<PreviewHud> _hud;
    GameScripts::Levels::LevelView* _board = nullptr;
    GameScripts::ErrorAnimator* _errorAnimator = nullptr;

    bool _boardShown = false;
    bool _levelSubscribed = false;
    bool _timeNotify = false;
    bool _appPaused = false;
    bool _appUnfocused = false;
    float _sensitivityScale = 0;                // the canvas scale the sensitivity was set for
    Engine::CancellationTokenSource _routines;  // cancelled at teardown
};

// Adds the preview and its options (--preview-level N, --show-frames) to the app's scenes.
void RegisterPreviewLevelScene(SceneRegistry& registry);

}  // namespace App
