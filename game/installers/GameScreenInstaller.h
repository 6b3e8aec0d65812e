#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/ScreenTemplates.h"
#include "game/ui/windows/WindowGameScreens.h"
#include "shell/ui/WindowTemplate.h"

namespace Engine {
class IHaptics;
class IKeyValueStore;
class Resources;
}  // namespace Engine

namespace Core::Interfaces {
class IWindowsController;
}

namespace GameScripts {
class Game;
}

namespace GameScripts::Installers {

// The main scene's part for the game screen and the windows over it: their art, their
// templates for the window manager's list, and how the lobby opens them.
class GameScreenInstaller {
public:
    // `insteadOfLobby`, when given, runs where the game screen would go back to the lobby.
    GameScreenInstaller(Engine::Resources& resources, Engine::IKeyValueStore& store,
                        Engine::IHaptics& haptics,
                        Quorvel::Foundation::Analytics::IAnalytics& analytics,
                        std::function<void()> insteadOfLobby = {});
    GameScreenInstaller(const GameScreenInstaller&) = delete;
    GameScreenInstaller& operator=(const GameScreenInstaller&) = delete;

    // The game screen, the win, lose, no-lives and quit windows.
    void AddTemplates(std::vector<Core::UI::WindowTemplate>& templates) const;

    // The art of these windows, for decoding ahead of their first show.
    std::vector<const Engine::Picture*> ArtPictures() const;

    // The lobby's play with no life left: true when the player took the life offered.
    static Engine::Task<bool> OpenNoLiveWindow(Core::Interfaces::IWindowsController& windows,
                                               GameScripts::Game& game);

private:
    UI::WindowArt _windowArt;
    UI::Windows::ScreenArt _art;
    UI::Windows::WindowGameScreens _screens;
    UI::Windows::ScreenTemplateServices _services;
};

}  // namespace GameScripts::Installers
