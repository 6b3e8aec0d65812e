#pragma once

#include "engine/core/Task.h"
#include "game/ui/windows/PopupWindow.h"
#include "game/ui/windows/WinWindowIntent.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace GameScripts::UI::Windows {

// Shown after a won level (also one won through the solution): the number of the level just
// won and the next-level button, which closes the window and starts the next level on the game
// screen below. The panel follows the colour mode while open.
//
// Back key: the next-level button, the window's only way on.
class WinWindow final : public PopupWindow<WinWindowIntent> {
public:
    struct Parts {
        Core::UI::WindowAnimationController* animationController = nullptr;
        Engine::UI::Button* nextLevelButton = nullptr;
        Engine::UI::Text* levelNumber = nullptr;
        Engine::UI::Image* background = nullptr;
    };

    WinWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Game& Game() const { return Intent()->Game; }

    void SetColorMode(bool isDarkMode);
    Engine::Task<> OnNewLevelButtonClick();
    bool OnBackKey() override;

protected:
    void OnOpening() override;

private:
    void OnNextClicked();

    Parts _parts;
    bool _leaving = false;
};

}  // namespace GameScripts::UI::Windows
