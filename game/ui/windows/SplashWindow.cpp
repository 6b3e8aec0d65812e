#include "game/ui/windows/SplashWindow.h"

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/GamePreferences.h"

namespace GameScripts::UI::Windows {

SplashWindow::SplashWindow(Engine::UI::Node& node, Parts parts)
    : WindowWithIntent(node), _parts(std::move(parts)) {}

SplashWindow::~SplashWindow() {
    if (_delayCancellation) _delayCancellation->Cancel();
}

void SplashWindow::OnOpening() {
    _delayCancellation.emplace();
    _delayTask = Engine::Delay(DelayMilliseconds, _delayCancellation->Token());
    // The game session (and with it the settings) comes after the splash: read the stored
    // setting itself. Nothing can change it while the splash is up.
    const bool dark =
        _parts.store && _parts.store->GetInt(GamePreferences::DARK_MODE_ENABLED_KEY, 0) == 1;
    SetColorMode(dark);
}

void SplashWindow::OnOpened() {
    Engine::Forget(CloseWhenReady(), "the splash's wait for the config store");
}

void SplashWindow::OnClosed() {
    // The limit is no longer needed; nothing waits on it any more.
    if (_delayCancellation) _delayCancellation->Cancel();
}

Engine::Task<> SplashWindow::CloseWhenReady() {
    const auto life = GetNode().LifeToken();
    if (Intent()) {
        co_await Engine::WhenAny(*_delayTask, Intent()->RemoteConfigInitTask());
    } else {
        // No config task given: the limit alone (a cancelled limit counts as run out).
        try {
            co_await *_delayTask;
        } catch (const Engine::TaskCanceledException&) {
        }
    }
    if (life.expired()) co_return;  // the scene went away while we waited
    Close();
}

void SplashWindow::SetColorMode(bool isDarkMode) {
    if (_parts.background) _parts.background->SetColor(_parts.colors.Mode(isDarkMode));
    const Engine::UI::Color ink = _parts.colors.Ink(isDarkMode);
    for (Engine::UI::Graphic* graphic : _parts.inked)
        graphic->SetColor(ink.WithAlpha(graphic->GetColor().a));
}

}  // namespace GameScripts::UI::Windows
