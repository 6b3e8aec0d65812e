/*
 * Runs the no-lives prompt, whose buttons are subscribed in OnOpened and unsubscribed in OnClosed,
 * so taps during the pop-in do nothing. _subscribed guards both steps and tells the back key
 * whether to act; _chosen admits one choice per opening.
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

NoLiveWindow::~NoLiveWindow() {
    // Covers a window destroyed while its buttons are subscribed; after OnClosed this does
    // nothing.
    Unsubscribe();
}

void NoLiveWindow::OnOpened() {
    _chosen = false;
    if (!_subscribed) {
        _subscribed = true;
        if (_parts.closeButton) _parts.closeButton->Clicked.Add(this, &NoLiveWindow::OnCloseButtonClick);
        if (_parts.rewardButton) {
            _parts.rewardButton->Clicked.Add(this, &NoLiveWindow::OnRewardButtonClick);
        }
    }
    // An empty std::function throws std::bad_function_call when called, so a template without a
    // lives bar is skipped.
    if (_parts.livesBar) _parts.livesBar(Game().LiveController());
}

void NoLiveWindow::OnClosed() {
    Unsubscribe();
}

void NoLiveWindow::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (_parts.closeButton) _parts.closeButton->Clicked.Remove(this, &NoLiveWindow::OnCloseButtonClick);
    if (_parts.rewardButton) {
        _parts.rewardButton->Clicked.Remove(this, &NoLiveWindow::OnRewardButtonClick);
    }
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
    // The key is reported as handled even during the pop-in, when it closes nothing.
    if (_subscribed) OnCloseButtonClick();
    return true;
}

}  // namespace GameScripts::UI::Windows
