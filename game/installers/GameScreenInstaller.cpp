/*
 * Loads the art for the game screen and its pop-ups, adds their templates to the window manager's
 * list and runs the no-lives window for the lobby. The art, the screen opener and the template
 * services are members, built once and shared by the templates. MainScene destroys its windows
 * before this object.
 */
#include "game/installers/GameScreenInstaller.h"

#include "game/ui/windows/GameIntent.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/NoLiveIntent.h"
#include "game/ui/windows/NoLiveWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts::Installers {

// Members are initialised in the header's order: _windowArt is loaded before _screens is built
// from it, and _screens exists before _services receives it. Keep that order when moving fields.
GameScreenInstaller::GameScreenInstaller(Engine::Resources& resources,
                                         Engine::IKeyValueStore& store, Engine::IHaptics& haptics,
                                         Quorvel::Foundation::Analytics::IAnalytics& analytics,
                                         std::function<void()> insteadOfLobby)
    : _windowArt(UI::WindowArt::Load(resources)),
      _art(UI::Windows::ScreenArt::Load(resources)),
      _screens(_windowArt, std::move(insteadOfLobby)),
      _services{_screens, store, haptics, analytics} {}

// Appends, so the two lobby templates MainScene adds first keep positions 0 and 1, by which
// start-up registers them.
void GameScreenInstaller::AddTemplates(std::vector<Core::UI::WindowTemplate>& templates) const {
    for (auto& made : UI::Windows::ScreenWindowTemplates(_art, _services)) {
        templates.push_back(std::move(made));
    }
    // The settings the game screen opens (also the lobby's; the first registration counts).
    templates.push_back(UI::Windows::SettingsWindowTemplate(_windowArt));
}

// The pointers do not own the pictures, and an empty handle gives a null entry. Art added to
// ScreenArt must be listed here too, or it is not decoded ahead.
std::vector<const Engine::Picture*> GameScreenInstaller::ArtPictures() const {
    const UI::Windows::ScreenArt& a = _art;
    return {a.button.get(),        a.roundButton.get(),   a.panel.get(),
            a.panelShadow.get(),   a.pill.get(),          a.badge.get(),
            a.progressTrack.get(), a.progressFill.get(),  a.back.get(),
            a.gear.get(),          a.skip.get(),          a.hint.get(),
            a.video.get(),         a.close.get(),         a.play.get(),
            a.heartFull.get(),     a.heartEmpty.get(),    a.pathPlaceholder.get(),
            a.pathCurrent.get(),   a.pathCompleted.get(), a.trophy.get(),
            a.resultStar.get(),    a.ribbon.get(),        a.hourglass.get(),
            a.heartBroken.get()};
}

Engine::Task<bool> GameScreenInstaller::OpenNoLiveWindow(
    Core::Interfaces::IWindowsController& windows, GameScripts::Game& game) {
    auto intent = std::make_shared<UI::Windows::NoLiveIntent>(game);
    auto& window = windows.Open<UI::Windows::NoLiveWindow>(intent);
    // The shared intent is held across the wait, so its result can be read after the window has
    // closed; any result but Reward gives false.
    co_await window.CloseTask();
    co_return intent->Result == UI::Windows::WindowResult::Reward;
}

}  // namespace GameScripts::Installers
