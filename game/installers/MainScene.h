#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "game/GameServices.h"
#include "game/installers/StartupScreens.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/LobbyScreens.h"
#include "game/ui/windows/LobbyTemplates.h"
#include "shell/installers/IEngineSettings.h"
#include "shell/scenes/IScene.h"

namespace Engine::UI {
class Node;
class TweenRunner;
class ScopedTweenRunner;
}  // namespace Engine::UI

namespace Core::SDK {
class SDK;
}

namespace Core::UI {
class WindowBase;
class WindowsController;
class WindowTemplate;
}  // namespace Core::UI

namespace GameScripts::Levels {
class Level;
}

namespace GameScripts::UI::Windows {
class GameWindow;
}

namespace GameScripts {
class Audio;
class GameApplicationController;
}  // namespace GameScripts

namespace GameScripts::Installers {

class GameScreenInstaller;

// The game's main scene, "Lobby": the composition root of the app. Building it binds the
// scene's single instances (the config store's owner, the window manager with its templates,
// the sound player, the application controller) and calls the controller's Initialize once;
// start-up then runs by itself: host, main screen, splash, game session, lobby. A reload of
// the scene builds all of them again; the service host and its modules stay.
//
// With a level chosen, the same scene plays that level alone: start-up waits for the config
// store without the splash and, instead of the lobby, opens the game screen on the level once
// its pictures are decoded; where the game would go back to the lobby the scene ends. The
// session plays on whatever save the context gives.
//
// The back key goes to the topmost open window; when none takes it the app ends.
class MainScene final : public Core::Scenes::IScene,
                        public UI::LobbyScreens,
                        public StartupScreens,
                        public Core::Installers::IEngineSettings {
public:
    // What the game screen says when the level in play turns out to have a picture that
    // cannot be decoded.
    static constexpr std::string_view UnplayablePictureText =
        "Its picture is damaged.\nThe next level takes its place.";

    static constexpr std::string_view SceneName = "Lobby";

    // The game from its start: the splash, then the lobby.
    MainScene();
    // The game on level `levelNumber` (1-based, as the player sees it) without the lobby.
    explicit MainScene(int levelNumber);
    ~MainScene() override;

    void Build(Core::Scenes::SceneContext& context) override;
    void Update(float deltaTime) override;
    void Teardown() override;

    // What tests and benchmarks look at.
    GameApplicationController& Controller() const { return *_controller; }
    Core::UI::WindowsController& Windows() const { return *_windows; }
    // The level chosen at construction; 0 for the game from its start.
    int ChosenLevel() const { return _levelNumber; }
    // The game screen while it is open; null otherwise.
    UI::Windows::GameWindow* Screen() const;
    int TargetFrameRate() const { return _targetFrameRate; }
    bool MultiTouchEnabled() const { return _multiTouch; }

    // LobbyScreens
    Engine::Task<bool> OpenNoLiveWindow(Core::Interfaces::IWindowsController& windows,
                                        GameScripts::Game& game) override;
    void OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                            GameScripts::Game& game) override;
    void Quit() override;
    // Readies everything the canvas may draw (see SceneContext::prepareScreen).
    void PrepareScreen();
    // Keeps an opening window hidden while its art is readied over the coming frames, and shows
    // it when that is done; without a renderer (tests), readies it at once and leaves it shown.
    void ShowWhenReady(Core::UI::WindowBase& window);

    // StartupScreens
    Engine::Task<> OpenSplashWindow(Core::Interfaces::IWindowsController& windows,
                                    Engine::Task<bool> remoteConfigInitTask) override;
    void OpenLobbyWindow(Core::Interfaces::IWindowsController& windows,
                         GameScripts::Game& game) override;

    // IEngineSettings
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetMultiTouchEnabled(bool enabled) override;

private:
    std::vector<Core::UI::WindowTemplate> Templates();
    void ShowStartupError(const std::string& message);
    // Decodes the pictures of the level about to be played, and of the one after it once a
    // level starts, on the worker while the lobby and the win window are up.
    void PrefetchLevels(GameScripts::Game& game);
    void PrefetchLevel(int levelIndex);
    // Interface art is at most this many pixels; a level picture is larger.
    static constexpr long long InterfaceArtPixels = 1 << 20;
    void PrefetchInterfaceArt();
    void OnLevelStarted(GameScripts::Levels::Level& level);
    void OnBack();
    // With a level chosen: the lobby's place in start-up, and the game screen's opening on
    // that level once its pictures are in.
    void ChooseLevel(GameScripts::Game& game);
    bool PicturesReady(GameScripts::Game& game) const;
    void PlayChosenLevel(GameScripts::Game& game);
    // Leaves out the levels whose pictures the renderer could not decode (Game::
    // LevelCannotBePlayed); once a frame.
    void LeaveOutUndecodableLevels();
    void EndInsteadOfLobby();

    int _levelNumber = 0;  // the level chosen, 1-based; 0: the lobby
    Core::Scenes::SceneContext* _context = nullptr;
    std::unique_ptr<Engine::UI::TweenRunner> _tweens;
    std::unique_ptr<Engine::UI::ScopedTweenRunner> _tweenScope;
    std::unique_ptr<Core::SDK::SDK> _sdk;
    std::unique_ptr<GameScripts::Audio> _audio;
    std::unique_ptr<GameServices> _services;
    UI::LobbyArt _lobbyArt;
    UI::WindowArt _windowArt;
    std::unique_ptr<UI::LobbyTemplateServices> _lobbyServices;
    std::unique_ptr<GameScreenInstaller> _gameScreens;
    Engine::UI::Node* _uiRoot = nullptr;
    Engine::UI::Node* _uiWindowRoot = nullptr;
    std::unique_ptr<Core::UI::WindowsController> _windows;
    std::unique_ptr<GameApplicationController> _controller;
    GameScripts::Game* _prefetchedGame = nullptr;  // whose levels are decoded ahead
    Engine::Subscription _prefetching;             // its LevelStarted
    bool _currentPicturesMissing = false;        // the chosen level's pictures could not be fetched
    Engine::Subscriptions _sceneEvents;          // from Setup to Teardown
    GameScripts::Game* _levelWaiting = nullptr;  // its chosen level waits for its pictures
    int _targetFrameRate = 0;
    bool _multiTouch = false;
};

}  // namespace GameScripts::Installers
