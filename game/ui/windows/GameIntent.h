#pragma once

#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// What the game screen is opened with: the session whose current level is played.
class GameIntent final : public Core::UI::EmptyIntent {
public:
    explicit GameIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
};

}  // namespace GameScripts::UI::Windows
