#pragma once

#include "engine/core/Task.h"

namespace Core::Interfaces {
class IWindowsController;
}

namespace Engine::UI {
class Node;
}

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// Where the game screen leads outside its own windows: the lobby, the settings and the
// one-time tutorial panel. The composition root gives the real ones; tests give their own.
class GameScreens {
public:
    virtual ~GameScreens() = default;

    // Opens the lobby for `game` (the game screen has closed itself first).
    virtual void OpenLobby(Core::Interfaces::IWindowsController& windows,
                           GameScripts::Game& game) = 0;
    // Opens the settings over the game screen; completes when they have closed.
    virtual Engine::Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                              GameScripts::Game& game) = 0;
    // Shows the tutorial panel over `screen` (the game screen's content), which pauses
    // `game`'s level until it is dismissed.
    virtual void OpenTutorial(Engine::UI::Node& screen, GameScripts::Game& game) = 0;
    // Dismisses the tutorial panel if it is showing (and unpauses the level); else nothing.
    virtual void CloseTutorial() = 0;
};

}  // namespace GameScripts::UI::Windows
