#pragma once

#include "game/ui/windows/WindowResult.h"
#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// What the quit prompt is opened with; Result becomes Reward when the player stays in the level.
class CloseIntent final : public Core::UI::EmptyIntent {
public:
    explicit CloseIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
    WindowResult Result = WindowResult::Close;
};

}  // namespace GameScripts::UI::Windows
