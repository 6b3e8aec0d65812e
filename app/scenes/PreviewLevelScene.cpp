/*
 * Plays one level by running the game's MainScene on a private in-memory save. Build fills that
 * save, derives a context from the app's with the save swapped in and builds MainScene on it;
 * Update forwards to MainScene and Teardown takes it all apart. The accessors reach through
 * MainScene, so they return null before Build and after Teardown. With outlines on, control runs
 * from a window opening to the session's LevelStarted event to OutlineFrames.
 */
#include "app/scenes/PreviewLevelScene.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "app/SceneRegistry.h"
#include "app/scenes/FrameOutlines.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/GamePreferences.h"
#include "game/LobbyLayout.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/MainScene.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "game/ui/windows/GameWindow.h"
#include "shell/scenes/SceneContext.h"
#include "shell/scenes/SceneContextBuilder.h"
#include "shell/ui/WindowsController.h"

namespace App {

namespace {

using GameScripts::GamePreferences;
using GameScripts::Levels::Level;
using GameScripts::UI::Windows::GameWindow;

// Whether a key name (SDL's, e.g. "H") is `letter`, in either case.
bool IsKey(std::string_view key, char letter) {
    // `letter` must be lower case: 'h' - 'a' + 'A' gives 'H'. The size test comes first, which
    // keeps key[0] off an empty name and rejects longer ones such as "Home".
    return key.size() == 1 && (key[0] == letter || key[0] == letter - 'a' + 'A');
}

}  // namespace

PreviewLevelScene::PreviewLevelScene(PreviewLevelOptions options) : _options(options) {}

// Defined here because the header only forward-declares MainScene, and unique_ptr needs the full
// type to delete it.
PreviewLevelScene::~PreviewLevelScene() = default;

GameScripts::Game* PreviewLevelScene::Session() const {
    return _main ? _main->Controller().Game() : nullptr;
}

GameWindow* PreviewLevelScene::Screen() const {
    return _main ? _main->Screen() : nullptr;
}

Core::UI::WindowsController* PreviewLevelScene::Windows() const {
    return _main ? &_main->Windows() : nullptr;
}

GameScripts::Levels::LevelView* PreviewLevelScene::Board() const {
    GameWindow* screen = Screen();
    return screen ? screen->GetParts().levelView : nullptr;
}

Level* PreviewLevelScene::CurrentLevel() const {
    GameScripts::Game* game = Session();
    return game ? game->Level().get() : nullptr;
}

void PreviewLevelScene::Build(Core::Scenes::SceneContext& context) {
    _context = &context;
    // Asked for by name (--scene preview-level) without a level: the first one.
    if (_options.levelNumber <= 0) _options.levelNumber = std::max(1, context.launch.previewLevel);

    // The preview's save: the player's on/off settings, nothing of their progress; the help
    // panel seen and a lobby layout set, so that neither shows nor is chosen.
    for (std::string_view key :
         {GamePreferences::SOUNDS_ENABLED_KEY, GamePreferences::MUSIC_ENABLED_KEY,
          GamePreferences::VIBRO_ENABLED_KEY, GamePreferences::DARK_MODE_ENABLED_KEY}) {
        // A key the player never saved stays absent here too, leaving it to the defaults below;
        // copying the fallback would store a 0 as if it had been chosen.
        if (context.store.HasKey(key)) _store.SetInt(key, context.store.GetInt(key, 0));
    }
    _store.SetInt(GameWindow::TutorialKey, 1);
    _store.SetInt(GameScripts::LobbyLayout::Key, GameScripts::LobbyLayout::Standard);
    // The first-run defaults where the player has saved nothing, before the sound player
    // reads them.
    const GamePreferences preferences(_store);

    _mainContext =
        Core::Scenes::SceneContextBuilder::From(context).Store(_store).Console(nullptr).Build();
    _main = std::make_unique<GameScripts::Installers::MainScene>(_options.levelNumber);
    _main->Build(*_mainContext);

    _sceneEvents.On(context.keys.KeyPressed, this, &PreviewLevelScene::OnKey);
    if (_options.showFrames) {
        _sceneEvents.On(_main->Windows().WindowOpening, this, &PreviewLevelScene::OnWindowOpening);
    }
    Engine::Log::Info("Preview of level {}: waiting for the config store", _options.levelNumber);
}

void PreviewLevelScene::Update(float deltaTime) {
    if (_main) _main->Update(deltaTime);
}

void PreviewLevelScene::OnWindowOpening(Core::UI::WindowBase& window) {
    if (auto* screen = dynamic_cast<GameWindow*>(&window)) {
        // Held in a slot of its own instead of _sceneEvents, so a game screen opening again
        // replaces the subscription rather than adding a second.
        _levelStarts =
            screen->Game().LevelStarted.Subscribe(this, &PreviewLevelScene::OutlineFrames);
    }
}

void PreviewLevelScene::OutlineFrames(Level& level) {
    GameScripts::Levels::LevelView* board = Board();
    if (!board) return;
    for (GameScripts::Levels::ZoomableImage* image : {&board->TopImage(), &board->BottomImage()}) {
        const auto& picture = image == &board->TopImage() ? level.TopImage() : level.BottomImage();
        // Both pictures get the same frames, each scaled by its own picture's size: a left edge at
        // 482 in a picture 1928 wide lands at 0.25 of the content. The fixed size serves when the
        // level has no picture for that side.
        AddFrameOutlines(image->Content().GetNode(), level.Frames(),
                         picture ? picture->Width() : 1928, picture ? picture->Height() : 1066);
    }
}

void PreviewLevelScene::OnKey(std::string_view key) {
    if (IsKey(key, 'h')) {
        GameWindow* screen = Screen();
        if (screen && screen->IsOpened()) screen->OnUseHintsButtonClick();
    } else if (IsKey(key, 'r')) {
        Engine::Log::Info("Preview: playing level {} again", _options.levelNumber);
        _context->requestReload("");
    }
}

void PreviewLevelScene::Teardown() {
    // _context is set only between Build and Teardown, so a repeated call does nothing.
    // Subscriptions go first, so that no handler here runs while MainScene is taken down;
    // _mainContext goes after MainScene, which was built on it.
    if (!_context) return;
    _levelStarts.Reset();
    _sceneEvents.Clear();
    if (_main) _main->Teardown();
    _main.reset();
    _mainContext.reset();
    _context = nullptr;
}

void RegisterPreviewLevelScene(SceneRegistry& registry) {
    // The parsed option lives as long as the registry's entry.
    auto showFrames = std::make_shared<bool>(false);
    registry.Add(
        {"preview-level",
         [showFrames](CLI::App& cli) {
             cli.add_flag("--show-frames", *showFrames,
                          "With --preview-level: outline every difference's frame");
         },
         [](const Core::Scenes::LaunchOptions& launch) { return launch.previewLevel > 0; },
         [showFrames] {
             // Level 0 makes Build take the number from the launch options. The flag is read when
             // the scene is made, not when it is registered, so it holds what the command line
             // wrote.
             return std::make_unique<PreviewLevelScene>(PreviewLevelOptions{0, *showFrames});
         }});
}

}  // namespace App
