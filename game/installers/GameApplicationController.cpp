/*
 * Runs start-up as one coroutine whose task is kept in _sequence. Each await holds back the steps
 * after it, and the main screen is registered before the lobby is opened. The layout number in the
 * store carries the choice of main screen from one run to the next. When no session can be made,
 * the sequence ends with _game still null and no lobby.
 */
#include "game/installers/GameApplicationController.h"

#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/installers/StartupScreens.h"
#include "game/ui/windows/LobbyWindow.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/sdk/RemoteConfig.h"

namespace GameScripts {

using UI::LobbyWindow;

GameApplicationController::GameApplicationController(
    Core::Interfaces::ISdk& sdk, Core::Interfaces::IWindowsController& windowsController,
    Core::MonoEventsBroadcaster& monoEventsBroadcaster, Services services)
    : ApplicationController(sdk, services.engine),
      _windowsController(windowsController),
      _monoEventsBroadcaster(monoEventsBroadcaster),
      _services(std::move(services)),
      _sequence(Engine::Task<>::CompletedTask()) {}

// Defined here because the header only declares Game, and destroying the unique_ptr to it needs
// the complete type.
GameApplicationController::~GameApplicationController() = default;

void GameApplicationController::OnInitialize() {
    _sequence = Run();
    Engine::Forget(_sequence, "the start-up sequence");
}

Engine::Task<> GameApplicationController::Run() {
    Engine().SetMultiTouchEnabled(true);
    co_await _services.initializeHost();
    // Runs after the host is up, since a first choice of main screen sends an analytics event.
    RegisterMainScreen();
    co_await _services.screens.OpenSplashWindow(_windowsController,
                                                Sdk.RemoteConfig().InitializeTask());
    auto game = Game::Create(Sdk, _monoEventsBroadcaster, _services.game);
    if (!game) {
        Engine::Log::Error("Start-up: no game to play: {}", game.ErrorMessage());
        if (_services.showError) _services.showError(game.ErrorMessage());
        co_return;
    }
    // The controller takes ownership before the lobby opens, as the lobby is handed a reference to
    // this session.
    _game = std::move(*game);
    _services.screens.OpenLobbyWindow(_windowsController, *_game);
}

void GameApplicationController::RegisterMainScreen() {
    Engine::IKeyValueStore& store = _services.game.store;
    if (!store.HasKey(GameScripts::LobbyLayout::Key)) PickWindow();
    int position = store.GetInt(GameScripts::LobbyLayout::Key, GameScripts::LobbyLayout::Standard);
    if (position != GameScripts::LobbyLayout::Standard &&
        position != GameScripts::LobbyLayout::Map) {
        // Only two layouts exist; anything else would register some other window as the
        // main screen.
        Engine::Log::Warning("Start-up: \"{}\" holds {}, which is no lobby; using the standard one",
                             GameScripts::LobbyLayout::Key, position);
        position = GameScripts::LobbyLayout::Standard;
    }
    _windowsController.RegisterWindow(position);
}

// The number is also a position in the scene's template list: 0 is the standard lobby, 1 the map.
// Saving it makes HasKey true on later runs, so the choice and its event are not repeated.
int GameApplicationController::PickWindow() {
    const int window = _services.random.Range(0, 2);
    _services.game.analytics.CreateEvent(MainScreenEvent)
        ->AddParameter(MainScreenType, std::string(window == 1 ? "map" : "default"))
        .Send();
    _services.game.store.SetInt(GameScripts::LobbyLayout::Key, window);
    return window;
}

}  // namespace GameScripts
