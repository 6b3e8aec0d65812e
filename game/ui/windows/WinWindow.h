#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Tween.h"
#include "game/ui/windows/PopupWindow.h"
#include "game/ui/windows/WinWindowIntent.h"

namespace Engine::UI {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine::UI

namespace GameScripts::UI::Windows {

// Shown after a won level: the number of the level just won and the next-level button, which
// closes the window and starts the next level on the game screen below. A level the player
// solved shows the three stars (every difference found by them) and the trophy, which pop in;
// one won through the solution says so and shows neither. The panel follows the colour mode
// while open.
//
// Back key: the next-level button, the window's only way on.
class WinWindow final : public PopupWindow<WinWindowIntent> {
public:
    struct Parts {
        Core::UI::WindowAnimationController* animationController = nullptr;
        Engine::UI::Button* nextLevelButton = nullptr;
        Engine::UI::Text* levelNumber = nullptr;
        Engine::UI::Image* background = nullptr;
        // Optional: the title, the line under the trophy, and the rewards that pop in.
        Engine::UI::Text* title = nullptr;
        Engine::UI::Text* caption = nullptr;
        std::vector<Engine::UI::Node*> rewards;
        Engine::UI::Node* helpedMark = nullptr;  // shown instead of them after a solution
    };

    static constexpr std::string_view WonTitle = "Well done!";
    static constexpr std::string_view WonCaption = "Level complete";
    static constexpr std::string_view HelpedTitle = "Solved with help";
    static constexpr std::string_view HelpedCaption = "The solution was shown";

    WinWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Game& Game() const { return Intent()->Game; }

    void SetColorMode(bool isDarkMode);
    Engine::Task<> OnNewLevelButtonClick();
    bool OnBackKey() override;

protected:
    void OnOpening() override;

private:
    void OnNextClicked();

    void ShowRewards(bool earned);

    Parts _parts;
    std::vector<Engine::UI::Tween> _rewardTweens;
    bool _leaving = false;
};

}  // namespace GameScripts::UI::Windows
