#pragma once

#include "game/ui/windows/LoseIntent.h"
#include "game/ui/windows/PopupWindow.h"

namespace Engine::UI {
class Button;
}

namespace GameScripts::UI::Windows {

// Shown after a loss with lives left: play the level again, give up, or see the solution (the
// level then counts as won). The choice goes into the intent's Result; the game screen acts on
// it once the window has closed. Only the first choice of an opening counts.
//
// Back key: the close button (give up).
class LoseWindow final : public PopupWindow<LoseIntent> {
public:
    struct Parts {
        Engine::UI::Button* restartButton = nullptr;
        Engine::UI::Button* closeButton = nullptr;
        Engine::UI::Button* solutionButton = nullptr;
        Core::UI::WindowAnimationController* animationController = nullptr;
    };

    LoseWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Game& Game() const { return Intent()->Game; }

    void OnRestartButtonClick();
    void OnCloseButtonClick();
    void OnSolutionButtonClick();
    bool OnBackKey() override;

protected:
    void OnOpening() override;

private:
    void Choose(LoseWindowResult result);

    Parts _parts;
    bool _chosen = false;
};

}  // namespace GameScripts::UI::Windows
