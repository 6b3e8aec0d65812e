#include "game/ui/windows/WinWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/ui/windows/ModeColors.h"

namespace GameScripts::UI::Windows {

WinWindow::WinWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(parts) {
    if (_parts.nextLevelButton) ForLife().On(_parts.nextLevelButton->Clicked, this, &WinWindow::OnNextClicked);
}

void WinWindow::OnOpening() {
    _leaving = false;
    GameScripts::Game& game = Game();
    // Still the level just won: the next one is made only when the player goes on.
    if (_parts.levelNumber && game.Level()) {
        _parts.levelNumber->SetText(std::to_string(game.Level()->LevelNumber()));
    }
    WhileOpen().On(game.Settings().DarkModeEnabledChanged, this, &WinWindow::SetColorMode);
    SetColorMode(game.Settings().DarkModeEnabled());
}

void WinWindow::SetColorMode(bool isDarkMode) {
    if (!_parts.background || !Intent()) return;
    _parts.background->SetColor(ModeColor(Game().Configurations(), isDarkMode));
}

void WinWindow::OnNextClicked() {
    Engine::Forget(OnNewLevelButtonClick(), "the win window's next level");
}

Engine::Task<> WinWindow::OnNewLevelButtonClick() {
    // One next level per win, however often the button is tapped while the window goes.
    if (_leaving || !IsOpened()) co_return;
    _leaving = true;
    GameScripts::Game& game = Game();
    Close();
    co_await CloseTask();
    game.CreateNewLevel();
    game.StartLevel();
}

bool WinWindow::OnBackKey() {
    OnNextClicked();
    return true;
}

}  // namespace GameScripts::UI::Windows
