/*
 * Turns a button press into a result on the shared intent, which the opener reads once the window
 * has closed. Handlers are attached in OnOpened and removed in OnClosed or the destructor, with
 * `_subscribed` making repeated calls harmless. `_chosen` lets the first press through and refuses
 * later ones until the next OnOpened.
 */
#include "game/ui/windows/CloseWindow.h"

#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/LiveController.h"

namespace GameScripts::UI::Windows {

void CloseWindow::OnOpening() {
    // The mode is read at each opening, so a change made since the last one is picked up.
    PaintMode(Game().Configurations(), Game().Settings().DarkModeEnabled());
}

CloseWindow::CloseWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(parts) {}

CloseWindow::~CloseWindow() {
    Unsubscribe();
}

void CloseWindow::OnOpened() {
    _chosen = false;
    if (_subscribed) return;
    _subscribed = true;
    if (_parts.backButton) _parts.backButton->Clicked.Add(this, &CloseWindow::OnBackButtonClick);
    if (_parts.closeButton) _parts.closeButton->Clicked.Add(this, &CloseWindow::OnCloseButtonClick);
    if (_parts.rewardButton) {
        _parts.rewardButton->Clicked.Add(this, &CloseWindow::OnRewardButtonClick);
    }
}

void CloseWindow::OnClosed() {
    Unsubscribe();
}

void CloseWindow::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (_parts.backButton) _parts.backButton->Clicked.Remove(this, &CloseWindow::OnBackButtonClick);
    if (_parts.closeButton) {
        _parts.closeButton->Clicked.Remove(this, &CloseWindow::OnCloseButtonClick);
    }
    if (_parts.rewardButton) {
        _parts.rewardButton->Clicked.Remove(this, &CloseWindow::OnRewardButtonClick);
    }
}

// Records the result without closing: the handlers call Close() themselves afterwards, so the
// result is in place before the opener resumes.
bool CloseWindow::Choose(WindowResult result) {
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
    if (Choose(WindowResult::Close)) Close();
}

bool CloseWindow::OnBackKey() {
    // Before the pop-in has ended the key does nothing, but it is still reported as handled.
    if (_subscribed) OnBackButtonClick();
    return true;
}

}  // namespace GameScripts::UI::Windows
