#pragma once

#include "game/ui/windows/LoseWindowResult.h"
#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// What the lose window is opened with; it writes the player's choice into Result, which stays Close
// when the window is closed any other way.
class LoseIntent final : public Core::UI::EmptyIntent {
public:
    explicit LoseIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
    LoseWindowResult Result = LoseWindowResult::Close;
};

}  // namespace GameScripts::UI::Windows
