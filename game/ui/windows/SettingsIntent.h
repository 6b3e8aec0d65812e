#pragma once

#include "shell/ui/EmptyIntent.h"

namespace GameScripts {
class Game;
class Settings;
}  // namespace GameScripts

namespace GameScripts::UI::Windows {

// What the settings window works on: the player's settings and the game session it holds.
class SettingsIntent : public Core::UI::EmptyIntent {
public:
    SettingsIntent(GameScripts::Settings& settings, GameScripts::Game& game)
        : Settings(&settings), Game(&game) {}

    GameScripts::Settings* Settings;
    GameScripts::Game* Game;
};

}  // namespace GameScripts::UI::Windows
