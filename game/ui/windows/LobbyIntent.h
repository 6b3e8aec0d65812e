#pragma once

#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI {

// What the lobby is opened with: the game session it shows and plays.
class LobbyIntent final : public Core::UI::EmptyIntent {
public:
    explicit LobbyIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
};

}  // namespace GameScripts::UI
