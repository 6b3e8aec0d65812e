#pragma once

#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Graphic.h"
#include "game/ui/windows/ModeColors.h"
#include "shell/ui/WindowAnimationController.h"
#include "shell/ui/WindowWithIntent.h"

namespace GameScripts::UI::Windows {

// A window that pops in and out with the animation of its WindowAnimationController: the win,
// lose, no-lives and quit windows. Without a controller it opens and closes at once.
template <class TIntent>
class PopupWindow : public Core::UI::WindowWithIntent<TIntent> {
public:
    PopupWindow(Engine::UI::Node& node, Core::UI::WindowAnimationController* animationController)
        : Core::UI::WindowWithIntent<TIntent>(node), _animationController(animationController) {}

    // The panel pictures that take the mode's colour and the labels and icons on them, which
    // take the opposite one; painted by PaintMode.
    void SetModeGraphics(std::vector<Engine::UI::Graphic*> panels,
                         std::vector<Engine::UI::Graphic*> inks) {
        _modePanels = std::move(panels);
        _modeInks = std::move(inks);
    }

protected:
    void PaintMode(const Configs::Configurations& configurations, bool isDarkMode) {
        const Engine::UI::Color panel = ModeColor(configurations, isDarkMode);
        const Engine::UI::Color ink = InkColor(configurations, isDarkMode);
        for (Engine::UI::Graphic* graphic : _modePanels) graphic->SetColor(panel);
        for (Engine::UI::Graphic* graphic : _modeInks) graphic->SetColor(ink);
    }

    Engine::Task<> AnimateOpening() override {
        if (!_animationController) return Engine::Task<>::CompletedTask();
        return _animationController->OpenAnimation();
    }
    Engine::Task<> AnimateClosing() override {
        if (!_animationController) return Engine::Task<>::CompletedTask();
        return _animationController->CloseAnimation();
    }

private:
    Core::UI::WindowAnimationController* _animationController;
    std::vector<Engine::UI::Graphic*> _modePanels;
    std::vector<Engine::UI::Graphic*> _modeInks;
};

}  // namespace GameScripts::UI::Windows
