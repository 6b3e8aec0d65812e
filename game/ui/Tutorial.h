#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {
class Node;
}

namespace Core::UI {
class PressedButton;
}

namespace GameScripts {
class Game;
}

namespace GameScripts::UI {

// The one-time help panel of the game screen: how to find a difference, pinch to zoom and the
// hint. While it is open the level's countdown is paused; a press on `Close` dismisses it,
// unpauses the level and removes the panel for good.
class Tutorial : public Engine::UI::Component {
public:
    // `close` and `helpBlocker` are the panel's editor values; both must live as long as it.
    Tutorial(Engine::UI::Node& node, Core::UI::PressedButton& close, Engine::UI::Node& helpBlocker);

    // Pauses `game`'s current level and shows the panel with its blocker.
    void OpenPanel(Game& game);
    // Unpauses the level, hides the blocker and destroys the panel; nothing when not open.
    void ClosePanel();

    bool IsActive() const { return _isActive; }

    Core::UI::PressedButton* Close;
    Engine::UI::Node* HelpBlocker;

private:
    Game* _game = nullptr;
    bool _isActive = false;
};

}  // namespace GameScripts::UI
