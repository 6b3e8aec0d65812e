/*
 * Turns a click on the slot's button into a change of the current level followed by the lobby's
 * own play flow.
 */
#include "game/ui/ScrollLevelButton.h"

#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/ui/windows/LobbyWindow.h"

namespace GameScripts::UI {

ScrollLevelButton::ScrollLevelButton(Engine::UI::Node& node, LobbyWindow& lobbyWindow,
                                     Engine::UI::Button& button, int level)
    : Component(node), _lobbyWindow(lobbyWindow), _button(button), _level(level) {
    ForLife().On(_button.Clicked, this, &ScrollLevelButton::LoadGame);
}

void ScrollLevelButton::LoadGame() {
    // Must come before the play call, which is given no level and so depends on the stored one.
    _lobbyWindow.Game().PlayerPreferences().SetCurrentLevel(_level);
    Engine::Forget(_lobbyWindow.OnPlayButtonClick(), "the lobby's play flow");
}

}  // namespace GameScripts::UI
