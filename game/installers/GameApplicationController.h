#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "game/GameServices.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/installers/ApplicationController.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts {

class Game;

namespace Installers {
class StartupScreens;
}

// The game's start-up, after the frame rate and the config load: multi-touch, the service
// host, the one-time choice of the main screen, the splash until the config store is ready,
// the game session, and the lobby.
class GameApplicationController final : public Core::ApplicationController {
public:
    // The analytics event of the one-time main screen choice, and its parameter.
    static constexpr std::string_view MainScreenEvent = "main_screen";
    static constexpr std::string_view MainScreenType = "type";

    // What start-up needs beyond the bound single instances; everything must outlive the
    // controller.
    struct Services {
        Core::Installers::IEngineSettings& engine;
        Installers::StartupScreens& screens;
        const GameServices& game;  // for the game session (save, resources, clock, analytics)
        Engine::Random& random;    // the main screen choice
        // Brings the service host up (AppHost::Initialize in the app).
        std::function<Engine::Task<>()> initializeHost;
        // Shows a fault that leaves nothing to play (a broken level list) on screen.
        std::function<void(const std::string& message)> showError;
    };

    GameApplicationController(Core::Interfaces::ISdk& sdk,
                              Core::Interfaces::IWindowsController& windowsController,
                              Core::MonoEventsBroadcaster& monoEventsBroadcaster,
                              Services services);
    ~GameApplicationController() override;

    // The game session; null until the splash has closed (and for good when it could not be
    // made).
    GameScripts::Game* Game() const { return _game.get(); }
    // The start-up sequence, for whoever wants to follow it; done once the lobby is open.
    const Engine::Task<>& Sequence() const { return _sequence; }

    // Registers the saved main screen, choosing one first when none is saved.
    void RegisterMainScreen();

protected:
    void OnInitialize() override;

private:
    Engine::Task<> Run();
    int PickWindow();

    Core::Interfaces::IWindowsController& _windowsController;
    Core::MonoEventsBroadcaster& _monoEventsBroadcaster;
    Services _services;
    std::unique_ptr<GameScripts::Game> _game;
    Engine::Task<> _sequence;
};

}  // namespace GameScripts
