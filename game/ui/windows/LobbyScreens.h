#pragma once

#include "engine/core/Task.h"

namespace Core::Interfaces {
class IWindowsController;
}

namespace GameScripts {
class Game;
}

namespace GameScripts::UI {

// Where the lobby's buttons lead besides the game screen (which the lobby opens through the
// window manager): the no-lives prompt, the settings and out of the app.
// The composition root gives the real windows (opened by type through the window manager);
// tests give their own.
class LobbyScreens {
public:
    virtual ~LobbyScreens() = default;

    // Opens the no-lives prompt and completes when it has closed: true when the player earned
    // a life to play with (the prompt's reward), false when they left it otherwise.
    virtual Engine::Task<bool> OpenNoLiveWindow(Core::Interfaces::IWindowsController& windows,
                                                GameScripts::Game& game) = 0;
    // Opens the settings over the lobby, without waiting for them.
    virtual void OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                    GameScripts::Game& game) = 0;
    // Ends the app (the back key in the lobby).
    virtual void Quit() = 0;
};

}  // namespace GameScripts::UI
