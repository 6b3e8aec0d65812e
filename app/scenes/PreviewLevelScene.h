#pragma once

// The level preview: `spotdiff --preview-level N` opens the game screen on level N (1-based, as
// the player sees it) through the real game: the config store with its load delay, `Game` with
// its catalogue, preferences, lives and pause conditions, the window manager with the game
// screen, its win, lose, no-lives and quit windows and the settings. Where the game would go
// back to the lobby, the preview ends. `--show-frames` outlines every frame of the level, for
// content makers.
//
// The session plays on an in-memory copy of the player's settings (sound, music, vibration,
// dark mode) with first-run progress and the help panel already seen, so playing a level here
// never spends the player's hints or lives or touches their progress.
//
// Keys: H a hint, R the level again, Escape (or the back key) as on the game screen.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MemoryKeyValueStore.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/GameScreens.h"
#include "game/ui/windows/ScreenTemplates.h"
#include "shell/scenes/IScene.h"

namespace Engine::UI {
class TweenRunner;
class ScopedTweenRunner;
}  // namespace Engine::UI

namespace Core::SDK {
class SDK;
}

namespace Core::UI {
class WindowsController;
}

namespace GameScripts {
class Audio;
class Game;
struct GameServices;
namespace Levels {
class Level;
class LevelView;
}  // namespace Levels
namespace UI::Windows {
class GameWindow;
}
}  // namespace GameScripts

namespace App {

class SceneRegistry;

struct PreviewLevelOptions {
    int levelNumber = 0;  // 1-based; 0: the launch options' level (the first one when none)
    bool showFrames = false;
};

class PreviewLevelScene final : public Core::Scenes::IScene,
                                private GameScripts::UI::Windows::GameScreens {
public:
    explicit PreviewLevelScene(PreviewLevelOptions options);
    ~PreviewLevelScene() override;

    void Build(Core::Scenes::SceneContext& context) override;
    void Update(float deltaTime) override;
    void Teardown() override;

    // What tests and benchmarks look at; null until the config has loaded.
    bool BoardShown() const { return _boardShown; }
    GameScripts::Levels::LevelView* Board() const;
    GameScripts::Levels::Level* CurrentLevel() const;
    GameScripts::Game* Session() const { return _game.get(); }
    GameScripts::UI::Windows::GameWindow* Screen() const { return _screen; }
    Core::UI::WindowsController* Windows() const { return _windows.get(); }

private:
    void StartSession();
    bool PicturesReady() const;
    void ShowBoard();
    void ShowFailure(const std::string& message);
    void OnKey(std::string_view key);
    void OnBack();

    // GameScreens: the preview ends where the game goes back to the lobby; the help panel
    // was seen.
    void OpenLobby(Core::Interfaces::IWindowsController& windows,
                   GameScripts::Game& game) override;
    Engine::Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                      GameScripts::Game& game) override;
    void OpenTutorial(Engine::UI::Node& screen, GameScripts::Game& game) override;
    void CloseTutorial() override {}

    PreviewLevelOptions _options;
    Core::Scenes::SceneContext* _context = nullptr;

    std::unique_ptr<Engine::UI::TweenRunner> _tweens;
    std::unique_ptr<Engine::UI::ScopedTweenRunner> _tweenScope;
    Engine::MemoryKeyValueStore _store;  // the preview's own save
    std::unique_ptr<Core::SDK::SDK> _sdk;
    std::unique_ptr<GameScripts::Audio> _audio;
    std::unique_ptr<GameScripts::GameServices> _services;
    GameScripts::UI::WindowArt _windowArt;
    GameScripts::UI::Windows::ScreenArt _art;
    std::unique_ptr<GameScripts::UI::Windows::ScreenTemplateServices> _screenServices;
    std::unique_ptr<Core::UI::WindowsController> _windows;
    std::unique_ptr<GameScripts::Game> _game;
    GameScripts::UI::Windows::GameWindow* _screen = nullptr;
    bool _boardShown = false;
    bool _revealNextFrame = false;  // the screen was built hidden this frame
    Engine::Subscriptions _sceneEvents;  // from Setup to Teardown
};

// Adds the preview and its options (--preview-level N, --show-frames) to the app's scenes.
void RegisterPreviewLevelScene(SceneRegistry& registry);

}  // namespace App
