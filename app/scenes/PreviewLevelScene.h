#pragma once

// The level preview: `spotdiff --preview-level N` plays level N (1-based, as the player sees
// it) on a board that fills the whole canvas, through the real game session: the config store
// with its load delay, `Game` with its catalogue, preferences, lives and pause conditions, a
// started level bound to the board, the wrong-tap effect, sounds, haptics and analytics, and
// the game screen's rules (GameScreenRules). Around the pictures a small readout shows the
// countdown, the finds and a hint button (key H does the same). `--show-frames` outlines every
// frame of the level, for content makers.
//
// The session plays on an in-memory save seeded from the player's settings, so playing a
// level here never spends the player's hints or lives or touches their progress.
//
// Keys: H a hint, R the level again, Escape (or the back key) quits.

#include <memory>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"
#include "game/GameScreenRules.h"
#include "shell/interfaces/IWindowsController.h"
#include "shell/scenes/IScene.h"

namespace Engine::UI {
class CanvasGroup;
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
class Game;
struct GameServices;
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

    explicit PreviewLevelScene(PreviewLevelOptions options);
    ~PreviewLevelScene() override;

    void Build(Core::Scenes::SceneContext& context) override;
    void Update(float deltaTime) override;
    void Teardown() override;

    // What tests and benchmarks look at; null until the config has loaded.
    bool BoardShown() const { return _boardShown; }
    GameScripts::Levels::LevelView* Board() const { return _board; }
    GameScripts::Levels::Level* CurrentLevel() const;
    GameScripts::Game* Session() const { return _game.get(); }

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

    PreviewLevelOptions _options;
    Core::Scenes::SceneContext* _context = nullptr;

    std::unique_ptr<Engine::UI::TweenRunner> _tweens;
    std::unique_ptr<Engine::UI::ScopedTweenRunner> _tweenScope;
    Engine::MemoryKeyValueStore _store;  // the preview's own save
    std::unique_ptr<Core::SDK::SDK> _sdk;
    std::unique_ptr<GameScripts::Audio> _audio;
    std::unique_ptr<GameScripts::GameServices> _services;
    std::unique_ptr<Core::Interfaces::IWindowsController> _windows;
    std::unique_ptr<GameScripts::Game> _game;
    std::shared_ptr<GameScripts::Levels::Level> _level;  // the level on the board
    GameScripts::LowTimeWarning _lowTime;

    Engine::UI::Node* _boardLayer = nullptr;
    Engine::UI::CanvasGroup* _boardInput = nullptr;  // off once the level is over
    Engine::UI::Node* _effectsLayer = nullptr;
    std::unique_ptr<PreviewHud> _hud;
    GameScripts::Levels::LevelView* _board = nullptr;
    GameScripts::ErrorAnimator* _errorAnimator = nullptr;

    bool _boardShown = false;
    bool _levelSubscribed = false;
    float _sensitivityScale = 0;                // the canvas scale the sensitivity was set for
    Engine::CancellationTokenSource _routines;  // cancelled at teardown
};

// Adds the preview and its options (--preview-level N, --show-frames) to the app's scenes.
void RegisterPreviewLevelScene(SceneRegistry& registry);

}  // namespace App
