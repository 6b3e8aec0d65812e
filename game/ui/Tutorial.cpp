/*
 * Ties a help panel to a pause of the level: OpenPanel pauses and subscribes to the press, and
 * ClosePanel undoes both the pause and the blocker.
 */
#include "game/ui/Tutorial.h"

#include "engine/ui/Node.h"
#include "game/Game.h"
#include "shell/ui/PressedButton.h"

namespace GameScripts::UI {

Tutorial::Tutorial(Engine::UI::Node& node, Core::UI::PressedButton& close,
                   Engine::UI::Node& helpBlocker)
    : Component(node), Close(&close), HelpBlocker(&helpBlocker) {}

void Tutorial::OpenPanel(Game& game) {
    _game = &game;
    if (const auto& level = _game->Level()) level->Pause();
    _isActive = true;
    GetNode().SetActive(true);
    HelpBlocker->SetActive(true);
    ForLife().On(Close->Down, this, &Tutorial::ClosePanel);
}

void Tutorial::ClosePanel() {
    // Also covers a call before OpenPanel, when _game is still null and must not be read.
    if (!_isActive) return;
    _isActive = false;
    if (const auto& level = _game->Level()) level->Unpause();
    HelpBlocker->SetActive(false);
    GetNode().Destroy();
}

}  // namespace GameScripts::UI
