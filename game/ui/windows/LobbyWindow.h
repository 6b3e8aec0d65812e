#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/Color.h"
#include "game/ui/windows/LobbyIntent.h"
#include "shell/ui/WindowWithIntent.h"

namespace Engine::UI {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace Engine::UI

namespace GameScripts {
class Game;
}

namespace GameScripts::UI {

class LivesBar;
class LobbyScreens;

// The main screen: the level to play, the lives with the countdown to the next one, the play
// and settings buttons. Two templates make it: the standard lobby and the map lobby, whose
// level map sets itself up on the Open event of every opening.
//
// Back key: the lobby is the bottom of the app, so the key ends the app.
class LobbyWindow final : public Core::UI::WindowWithIntent<LobbyIntent> {
public:
    // What a lobby template hands over; `levelNum` may be null (that lobby shows no number).
    struct Parts {
        Engine::UI::Button* playGameButton = nullptr;
        Engine::UI::Button* settingsButton = nullptr;
        LivesBar* livesBar = nullptr;
        Engine::UI::Text* levelNum = nullptr;
        Engine::UI::Image* background = nullptr;
        std::vector<Engine::UI::Graphic*> imagesInvert;
        std::vector<Engine::UI::Text*> texts;
    };

    LobbyWindow(Engine::UI::Node& node, Parts parts, LobbyScreens& screens);

    // Raised at the start of every opening, before anything else runs.
    Engine::Event<> Open;

    GameScripts::Game& Game() const { return Intent()->Game; }

    // The play flow: the game screen when a life is left, else the no-lives prompt first.
    Engine::Task<> OnPlayButtonClick();
    void OpenGameWindow();
    void OnSettingsButtonClick();
    void SetColorMode(bool isDarkMode);

    bool OnBackKey() override;

    const Parts& GetParts() const { return _parts; }

protected:
    void OnOpening() override;

private:
    void OnPlayClicked();

    Parts _parts;
    LobbyScreens& _screens;
};

}  // namespace GameScripts::UI
