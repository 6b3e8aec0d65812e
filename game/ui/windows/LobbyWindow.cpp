#include "game/ui/windows/LobbyWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/ui/LivesBar.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/LobbyScreens.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts::UI {

LobbyWindow::LobbyWindow(Engine::UI::Node& node, Parts parts, LobbyScreens& screens)
    : WindowWithIntent(node), _parts(std::move(parts)), _screens(screens) {}

void LobbyWindow::OnOpening() {
    Open.Raise();
    WhileOpen().On(_parts.playGameButton->Clicked, this, &LobbyWindow::OnPlayClicked);
    WhileOpen().On(_parts.settingsButton->Clicked, this, &LobbyWindow::OnSettingsButtonClick);
    GameScripts::Game& game = Game();
    _parts.livesBar->Initialize(game.LiveController());
    if (_parts.levelNum) _parts.levelNum->SetText(std::to_string(game.LevelNumber()));
    WhileOpen().On(game.Settings().DarkModeEnabledChanged, this, &LobbyWindow::SetColorMode);
    SetColorMode(game.Settings().DarkModeEnabled());
    // The lobby's seconds fetch the pictures of the level Play starts and of the one after.
    game.PrefetchUpcomingLevels();
}

void LobbyWindow::SetColorMode(bool isDarkMode) {
    // A config store that gave no colours (it never loaded) leaves the shipped ones.
    const ModeColors colors = ModeColors::From(Game().Configurations());
    const Engine::UI::Color mode = colors.Mode(isDarkMode);
    const Engine::UI::Color opposite = colors.Ink(isDarkMode);
    // Each graphic keeps its own alpha: translucent plates stay translucent, and the lives
    // label keeps its pulse.
    auto tint = [](Engine::UI::Graphic& graphic, Engine::UI::Color color) {
        graphic.SetColor(color.WithAlpha(graphic.GetColor().a));
    };
    if (_parts.background) tint(*_parts.background, mode);
    // The screen behind the lobby (a tall phone's bars too) takes the same colour.
    if (Engine::UI::Canvas* canvas = GetNode().GetCanvas()) canvas->SetBackgroundColor(mode);
    for (Engine::UI::Graphic* graphic : _parts.imagesInvert) tint(*graphic, opposite);
    for (Engine::UI::Text* text : _parts.texts) tint(*text, opposite);
}

void LobbyWindow::OnPlayClicked() {
    Engine::Forget(OnPlayButtonClick(), "the lobby's play flow");
}

Engine::Task<> LobbyWindow::OnPlayButtonClick() {
    GameScripts::Game& game = Game();
    if (!game.LiveController().IsEmpty()) {
        OpenGameWindow();
        co_return;
    }
    Core::Interfaces::IWindowsController* windows = WindowsController();
    if (!windows) co_return;
    // Waits until the prompt closes, with the lobby still open beneath it. Only an earned life
    // leads on to the game; otherwise the player stays here.
    const bool rewarded = co_await _screens.OpenNoLiveWindow(*windows, game);
    if (rewarded) OpenGameWindow();
}

void LobbyWindow::OpenGameWindow() {
    GameScripts::Game& game = Game();
    Close();
    if (Core::Interfaces::IWindowsController* windows = WindowsController()) {
        Windows::GameWindow::OpenOn(*windows, game);
    }
}

void LobbyWindow::OnSettingsButtonClick() {
    if (Core::Interfaces::IWindowsController* windows = WindowsController()) {
        _screens.OpenSettingsWindow(*windows, Game());
    }
}

bool LobbyWindow::OnBackKey() {
    _screens.Quit();
    return true;
}

}  // namespace GameScripts::UI
