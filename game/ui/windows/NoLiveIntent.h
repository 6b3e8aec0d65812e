#pragma once

#include "game/ui/windows/WindowResult.h"
#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
}

namespace GameScripts::UI::Windows {

// What the no-lives window is opened with; Result becomes Reward when the player takes the life
// offered.
class NoLiveIntent final : public Core::UI::EmptyIntent {
public:
    explicit NoLiveIntent(GameScripts::Game& game) : Game(game) {}

    GameScripts::Game& Game;
    WindowResult Result = WindowResult::Close;
};

}  // namespace GameScripts::UI::Windows
