/*
 * Opens the screens reachable from the game screen. Lobby and settings go through the windows
 * controller that the caller passes in, while the tutorial panel is built straight onto the game
 * screen's node. The tutorial methods share a raw pointer and a life token, which are set and
 * cleared together, so a panel that is already gone is never touched.
 */
#include "game/ui/windows/WindowGameScreens.h"

#include "engine/ui/Node.h"
#include "game/Game.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialTemplate.h"
#include "game/ui/windows/LobbyIntent.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/SettingsIntent.h"
#include "game/ui/windows/SettingsWindow.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts::UI::Windows {

void WindowGameScreens::OpenLobby(Core::Interfaces::IWindowsController& windows,
                                  GameScripts::Game& game) {
    if (_insteadOfLobby) {
        _insteadOfLobby();
        return;
    }
    windows.Open<UI::LobbyWindow>(std::make_shared<UI::LobbyIntent>(game));
}

Engine::Task<> WindowGameScreens::OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                                     GameScripts::Game& game) {
    auto& window =
        windows.Open<SettingsWindow>(std::make_shared<SettingsIntent>(game.Settings(), game));
    co_await window.CloseTask();
}

void WindowGameScreens::OpenTutorial(Engine::UI::Node& screen, GameScripts::Game& game) {
    CloseTutorial();
    const ModeColors colors = ModeColors::From(game.Configurations());
    _tutorial = &BuildTutorial(screen, _art, colors, game.Settings().DarkModeEnabled());
    _tutorialLife = _tutorial->GetNode().LifeToken();
    _tutorial->OpenPanel(game);
}

Tutorial* WindowGameScreens::OpenTutorialPanel() const {
    // The token is tested first because the pointer may dangle once the node is gone; IsActive is
    // asked only of a live panel.
    if (_tutorialLife.expired() || !_tutorial || !_tutorial->IsActive()) return nullptr;
    return _tutorial;
}

void WindowGameScreens::CloseTutorial() {
    if (Tutorial* tutorial = OpenTutorialPanel()) tutorial->ClosePanel();
    _tutorial = nullptr;
    _tutorialLife.reset();
}

}  // namespace GameScripts::UI::Windows
