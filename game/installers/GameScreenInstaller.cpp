#include "game/installers/GameScreenInstaller.h"

#include "game/ui/windows/GameIntent.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/NoLiveIntent.h"
#include "game/ui/windows/NoLiveWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts::Installers {

GameScreenInstaller::GameScreenInstaller(Engine::Resources& resources,
                                         Engine::IKeyValueStore& store, Engine::IHaptics& haptics,
                                         Quorvel::Foundation::Analytics::IAnalytics& analytics)
    : _windowArt(UI::WindowArt::Load(resources)),
      _art(UI::Windows::ScreenArt::Load(resources)),
      _screens(_windowArt),
      _services{_screens, store, haptics, analytics} {}

void GameScreenInstaller::AddTemplates(std::vector<Core::UI::WindowTemplate>& templates) const {
    for (auto& made : UI::Windows::ScreenWindowTemplates(_art, _services)) {
        templates.push_back(std::move(made));
    }
    // The settings the game screen opens (also the lobby's; the first registration counts).
    templates.push_back(UI::Windows::SettingsWindowTemplate(_windowArt));
}

Engine::Task<bool> GameScreenInstaller::OpenNoLiveWindow(
    Core::Interfaces::IWindowsController& windows, GameScripts::Game& game) {
    auto intent = std::make_shared<UI::Windows::NoLiveIntent>(game);
    auto& window = windows.Open<UI::Windows::NoLiveWindow>(intent);
    co_await window.CloseTask();
    co_return intent->Result == UI::Windows::WindowResult::Reward;
}

}  // namespace GameScripts::Installers
