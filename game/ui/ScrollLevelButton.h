#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {
class Button;
}

namespace GameScripts::UI {

class LobbyWindow;

// A slot of the lobby's level map: a tap plays that slot's level (replaying an earlier level
// does not lower the progress).
class ScrollLevelButton final : public Engine::UI::Component {
public:
    // `level` is the 0-based index of the level this slot plays.
    ScrollLevelButton(Engine::UI::Node& node, LobbyWindow& lobbyWindow, Engine::UI::Button& button,
                      int level);

    void LoadGame();

    int Level() const { return _level; }

private:
    LobbyWindow& _lobbyWindow;
    Engine::UI::Button& _button;
    int _level;
};

}  // namespace GameScripts::UI
