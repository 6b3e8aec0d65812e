#pragma once

// The level preview: `spotdiff --preview-level N` is the game's main scene with level N chosen
// (1-based, as the player sees it): the same installers and wiring as the game (the config
// store with its load delay, `Game` with its catalogue, preferences, lives and pause
// conditions, the window manager with the game screen, its win, lose, no-lives and quit
// windows and the settings), started on level N instead of the lobby. Where the game would go
// back to the lobby, the preview ends. `--show-frames` outlines every frame of the level, for
// content makers.
//
// The session plays on an in-memory copy of the player's settings (sound, music, vibration,
// dark mode) with first-run progress and the help panel already seen, so playing a level here
// never spends the player's hints or lives or touches their progress. The testers' commands
// work on the player's save and are left out.
//
// Keys: H a hint, R the level again, Escape (or the back key) as on the game screen.

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "shell/scenes/IScene.h"

namespace Core::UI {
class WindowBase;
class WindowsController;
}  // namespace Core::UI

namespace GameScripts {
class Game;
namespace Installers {
class MainScene;
}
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

class PreviewLevelScene final : public Core::Scenes::IScene {
public:
    explicit PreviewLevelScene(PreviewLevelOptions options);
    ~PreviewLevelScene() override;

    void Build(Core::Scenes::SceneContext& context) override;
    void Update(float deltaTime) override;
    void Teardown() override;

    // What tests and benchmarks look at; null until the config has loaded.
    bool BoardShown() const { return Screen() != nullptr; }
    GameScripts::Levels::LevelView* Board() const;
    GameScripts::Levels::Level* CurrentLevel() const;
    GameScripts::Game* Session() const;
    GameScripts::UI::Windows::GameWindow* Screen() const;
    Core::UI::WindowsController* Windows() const;
    // The main scene the preview runs; null outside Build and Teardown.
    GameScripts::Installers::MainScene* Main() const { return _main.get(); }

private:
    void OnKey(std::string_view key);
    void OnWindowOpening(Core::UI::WindowBase& window);
    void OutlineFrames(GameScripts::Levels::Level& level);

    PreviewLevelOptions _options;
    Core::Scenes::SceneContext* _context = nullptr;            // the app's
    Engine::MemoryKeyValueStore _store;                        // the preview's own save
    std::unique_ptr<Core::Scenes::SceneContext> _mainContext;  // the app's with that save
    std::unique_ptr<GameScripts::Installers::MainScene> _main;
    Engine::Subscriptions _sceneEvents;  // from Build to Teardown
    Engine::Subscription _levelStarts;   // the session's, with --show-frames
};

// Adds the preview and its options (--preview-level N, --show-frames) to the app's scenes.
void RegisterPreviewLevelScene(SceneRegistry& registry);

}  // namespace App
