#pragma once

#include <functional>
#include <memory>

#include "game/ui/WindowKit.h"
#include "game/ui/windows/GameScreens.h"

namespace GameScripts::UI {
class Tutorial;
}

namespace GameScripts::UI::Windows {

// The game screen's ways out as the game has them: the lobby and the settings are windows of
// the window manager, the tutorial is the help panel built over the game screen when needed.
class WindowGameScreens final : public GameScreens {
public:
    // `art` must outlive this object. `insteadOfLobby`, when given, runs where the game screen
    // would go back to the lobby (a session that has no lobby ends there).
    explicit WindowGameScreens(const WindowArt& art, std::function<void()> insteadOfLobby = {})
        : _art(art), _insteadOfLobby(std::move(insteadOfLobby)) {}

    void OpenLobby(Core::Interfaces::IWindowsController& windows, GameScripts::Game& game) override;
    Engine::Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                      GameScripts::Game& game) override;
    void OpenTutorial(Engine::UI::Node& screen, GameScripts::Game& game) override;
    void CloseTutorial() override;

    // The panel while it is open (it removes itself when dismissed); null otherwise.
    Tutorial* OpenTutorialPanel() const;

private:
    const WindowArt& _art;
    std::function<void()> _insteadOfLobby;
    Tutorial* _tutorial = nullptr;
    std::weak_ptr<const void> _tutorialLife;
};

}  // namespace GameScripts::UI::Windows
