/*
 * Runs the quit prompt: it paints the window for the colour mode, connects the buttons once the
 * window has opened, and turns a tap into a result on the shared intent. Each handler goes through
 * Choose before closing, so the opener, which reads the intent after the close, finds the first
 * choice.
 */
#include "game/ui/windows/CloseWindow.h"

#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/LiveController.h"

namespace GameScripts::UI::Windows {

void CloseWindow::OnOpening() {
    PaintMode(Game().Configurations(), Game().Settings().DarkModeEnabled());
}

CloseWindow::CloseWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(parts) {}

void CloseWindow::OnOpened() {
    // Cleared at each opening, otherwise the choice of an earlier opening would block every
    // button.
    _chosen = false;
    if (_parts.backButton)
        WhileOpen().On(_parts.backButton->Clicked, this, &CloseWindow::OnBackButtonClick);
    if (_parts.closeButton)
        WhileOpen().On(_parts.closeButton->Clicked, this, &CloseWindow::OnCloseButtonClick);
    if (_parts.rewardButton) {
        WhileOpen().On(_parts.rewardButton->Clicked, this, &CloseWindow::OnRewardButtonClick);
    }
}

bool CloseWindow::Choose(WindowResult result) {
    // A tap that comes after the first choice leaves the recorded result untouched.
    if (_chosen) return false;
    _chosen = true;
    Intent()->Result = result;
    return true;
}

void CloseWindow::OnBackButtonClick() {
    if (Choose(WindowResult::Reward)) Close();
}

void CloseWindow::OnCloseButtonClick() {
    // Leaving costs a life, once, however often the button is tapped while the window goes.
    if (!Choose(WindowResult::Close)) return;
    Game().LiveController().HitHealth();
    Close();
}

void CloseWindow::OnRewardButtonClick() {
    // Same result as the close button, but HitHealth is not called.
    if (Choose(WindowResult::Close)) Close();
}

bool CloseWindow::OnBackKey() {
    if (ButtonsLive()) OnBackButtonClick();
    return true;
}

}  // namespace GameScripts::UI::Windows
