/*
 * Wires the no-lives pop-up's two buttons each time it opens and turns the first tap into the
 * intent's Result: closing leaves it unchanged, while the reward adds one life and sets Reward
 * before closing.
 */
#include "game/ui/windows/NoLiveWindow.h"

#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/LiveController.h"

namespace GameScripts::UI::Windows {

void NoLiveWindow::OnOpening() {
    PaintMode(Game().Configurations(), Game().Settings().DarkModeEnabled());
}

NoLiveWindow::NoLiveWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(std::move(parts)) {}

void NoLiveWindow::OnOpened() {
    // The template marks the window as cached, and a choice kept from an earlier opening would
    // leave both buttons dead.
    _chosen = false;
    if (_parts.closeButton)
        WhileOpen().On(_parts.closeButton->Clicked, this, &NoLiveWindow::OnCloseButtonClick);
    if (_parts.rewardButton) {
        WhileOpen().On(_parts.rewardButton->Clicked, this, &NoLiveWindow::OnRewardButtonClick);
    }
    if (_parts.livesBar) _parts.livesBar(Game().LiveController());
}

void NoLiveWindow::OnCloseButtonClick() {
    if (_chosen) return;
    _chosen = true;
    Close();
}

void NoLiveWindow::OnRewardButtonClick() {
    // A second tap while the window pops out must not grant a second life.
    if (_chosen) return;
    _chosen = true;
    Game().LiveController().AddHealth(1);
    Intent()->Result = WindowResult::Reward;
    Close();
}

bool NoLiveWindow::OnBackKey() {
    if (ButtonsLive()) OnCloseButtonClick();
    // True also while the buttons are not live, when the key changes nothing.
    return true;
}

}  // namespace GameScripts::UI::Windows
