#pragma once

#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// What the win window is opened with: the session whose level was just won.
class WinWindowIntent final : public Core::UI::EmptyIntent {
public:
    explicit WinWindowIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
};

}  // namespace GameScripts::UI::Windows
