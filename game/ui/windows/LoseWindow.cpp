/*
 * Turns a tap on one of the buttons, or the back key, into a result on the intent and then closes
 * the window; handlers are bound once, at construction, while each opening re-arms the choice.
 */
#include "game/ui/windows/LoseWindow.h"

#include "engine/ui/Button.h"
#include "game/Game.h"

namespace GameScripts::UI::Windows {

void LoseWindow::OnOpening() {
    // Left true from an earlier opening, this would make Choose ignore every tap.
    _chosen = false;
    PaintMode(Game().Configurations(), Game().Settings().DarkModeEnabled());
}

LoseWindow::LoseWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(parts) {
    if (_parts.restartButton) {
        ForLife().On(_parts.restartButton->Clicked, this, &LoseWindow::OnRestartButtonClick);
    }
    if (_parts.closeButton)
        ForLife().On(_parts.closeButton->Clicked, this, &LoseWindow::OnCloseButtonClick);
    if (_parts.solutionButton) {
        ForLife().On(_parts.solutionButton->Clicked, this, &LoseWindow::OnSolutionButtonClick);
    }
}

void LoseWindow::Choose(LoseWindowResult result) {
    // A second tap during closing must not replace the first result.
    if (_chosen || !Intent()) return;
    _chosen = true;
    // Stored before Close, so code that runs on closing already finds the choice.
    Intent()->Result = result;
    Close();
}

void LoseWindow::OnRestartButtonClick() {
    Choose(LoseWindowResult::RestartGame);
}

void LoseWindow::OnCloseButtonClick() {
    Choose(LoseWindowResult::Close);
}

void LoseWindow::OnSolutionButtonClick() {
    Choose(LoseWindowResult::ShowSolution);
}

bool LoseWindow::OnBackKey() {
    OnCloseButtonClick();
    return true;
}

}  // namespace GameScripts::UI::Windows
