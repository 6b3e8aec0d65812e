#pragma once

#include "game/ui/windows/CloseIntent.h"
#include "game/ui/windows/PopupWindow.h"

namespace Engine::UI {
class Button;
}

namespace GameScripts::UI::Windows {

// The quit prompt over a paused level. Back: stay in the level (Result Reward). Close: leave
// and lose a life (Result Close). Reward: leave without losing a life (Result Close). The
// buttons answer only once the pop-in is over, and only the first choice of an opening counts.
//
// Back key: the back button (stay), so a second press of the key undoes the first and never
// costs a life.
class CloseWindow final : public PopupWindow<CloseIntent> {
public:
    struct Parts {
        Engine::UI::Button* backButton = nullptr;
        Engine::UI::Button* closeButton = nullptr;
        Engine::UI::Button* rewardButton = nullptr;
        Core::UI::WindowAnimationController* animationController = nullptr;
    };

    CloseWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Game& Game() const { return Intent()->Game; }

    void OnBackButtonClick();
    void OnCloseButtonClick();
    void OnRewardButtonClick();
    bool OnBackKey() override;

    // From the end of the pop-in to the end of the closing.
    bool ButtonsLive() { return !WhileOpen().Empty(); }

protected:
    void OnOpening() override;
    void OnOpened() override;

private:
    // Records the choice and closes; false when a choice was made already.
    bool Choose(WindowResult result);

    Parts _parts;
    bool _chosen = false;
};

}  // namespace GameScripts::UI::Windows
