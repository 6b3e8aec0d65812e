#pragma once

#include <functional>

#include "game/ui/windows/NoLiveIntent.h"
#include "game/ui/windows/PopupWindow.h"

namespace Engine::UI {
class Button;
}

namespace GameScripts {
class LiveController;
}

namespace GameScripts::UI::Windows {

// Shown when a loss took the last life, and by the lobby's play button with no life left: the
// lives with the time until the next one, a button that grants a life at once (Result Reward)
// and one that leaves (Result stays Close). The buttons answer only once the pop-in is over,
// and only the first choice of an opening counts.
//
// Back key: the close button.
class NoLiveWindow final : public PopupWindow<NoLiveIntent> {
public:
    struct Parts {
        Engine::UI::Button* closeButton = nullptr;
        // Shows the lives of the given controller from now on (the lives bar's Initialize).
        std::function<void(LiveController&)> livesBar;
        Engine::UI::Button* rewardButton = nullptr;
        Core::UI::WindowAnimationController* animationController = nullptr;
    };

    NoLiveWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Game& Game() const { return Intent()->Game; }

    void OnCloseButtonClick();
    void OnRewardButtonClick();
    bool OnBackKey() override;

    // The buttons are live (after the pop-in, until closed).
    bool ButtonsLive() { return !WhileOpen().Empty(); }

protected:
    void OnOpening() override;
    void OnOpened() override;

private:
    Parts _parts;
    bool _chosen = false;
};

}  // namespace GameScripts::UI::Windows
