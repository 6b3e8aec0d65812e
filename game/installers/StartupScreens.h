#pragma once

#include "engine/core/Task.h"

namespace Core::Interfaces {
class IWindowsController;
}

namespace GameScripts {
class Game;
}

namespace GameScripts::Installers {

// The windows start-up opens, by type, through the window manager: the splash while the
// config store loads, then the lobby. The composition root gives the game's own; tests give
// theirs.
class StartupScreens {
public:
    virtual ~StartupScreens() = default;
    // Opens the splash with the config store's load and completes when the splash has closed.
    virtual Engine::Task<> OpenSplashWindow(Core::Interfaces::IWindowsController& windows,
                                            Engine::Task<bool> remoteConfigInitTask) = 0;
    virtual void OpenLobbyWindow(Core::Interfaces::IWindowsController& windows,
                                 GameScripts::Game& game) = 0;
};

}  // namespace GameScripts::Installers
