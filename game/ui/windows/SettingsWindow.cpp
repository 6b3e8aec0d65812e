/*
 * Connects the settings switches to the player's settings and keeps the window's colours in step
 * with the mode. Opening pauses the game, loads the stored states into the switches and paints the
 * look; closing resumes the game under the same condition. A tap runs from a switch through its
 * handler into the settings, and a dark mode change comes back as an event that repaints the
 * window.
 */
#include "game/ui/windows/SettingsWindow.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/Settings.h"
#include "shell/ui/AnimatedToggle.h"
#include "shell/ui/WindowAnimationController.h"

namespace GameScripts::UI::Windows {

SettingsWindow::SettingsWindow(Engine::UI::Node& node, Parts parts)
    : WindowWithIntent(node), _parts(std::move(parts)) {
    // The four switches and the close button are dereferenced unchecked, so they must be set; the
    // panel and the animation controller may be null.
    ForLife().On(_parts.soundsToggle->ToggleValueChanged, this,
                 &SettingsWindow::OnSoundToggleClick);
    ForLife().On(_parts.musicToggle->ToggleValueChanged, this, &SettingsWindow::OnMusicToggleClick);
    ForLife().On(_parts.vibroToggle->ToggleValueChanged, this, &SettingsWindow::OnVibroToggleClick);
    ForLife().On(_parts.darkModeToggle->ToggleValueChanged, this,
                 &SettingsWindow::OnDarkModeToggleClick);
    ForLife().On(_parts.closeButton->Clicked, this, &SettingsWindow::OnCloseClick);
}

void SettingsWindow::OnOpening() {
    if (!Intent()) {
        Engine::Log::Error("SettingsWindow opened without a SettingsIntent: nothing to show");
        return;
    }
    Game& game = *Intent()->Game;
    game.GamePaused(Game::OpenSettingsCondition);
    GameScripts::Settings& settings = Settings();
    // Loading the states silently keeps the click handlers out of it: they would write the
    // settings back and call Audio.
    _parts.soundsToggle->SetValueWithoutNotification(settings.SoundsEnabled());
    _parts.musicToggle->SetValueWithoutNotification(settings.MusicEnabled());
    _parts.vibroToggle->SetValueWithoutNotification(settings.VibroEnabled());
    _parts.darkModeToggle->SetValueWithoutNotification(settings.DarkModeEnabled());

    // Taken before the first SetColorMode(), which paints from these colours.
    _colors = ModeColors::From(game.Configurations());
    // The event reports later changes only, so the current mode is painted by hand right after.
    WhileOpen().On(settings.DarkModeEnabledChanged, this, &SettingsWindow::SetColorMode);
    SetColorMode(settings.DarkModeEnabled());
}

void SettingsWindow::OnClosing() {
    if (Intent()) Intent()->Game->GameResume(Game::OpenSettingsCondition);
}

Engine::Task<> SettingsWindow::AnimateOpening() {
    if (!_parts.windowAnimationController) return Engine::Task<>::CompletedTask();
    return _parts.windowAnimationController->OpenAnimation();
}

Engine::Task<> SettingsWindow::AnimateClosing() {
    if (!_parts.windowAnimationController) return Engine::Task<>::CompletedTask();
    return _parts.windowAnimationController->CloseAnimation();
}

// Settings() dereferences the intent, hence the check first. The new state is stored before Audio,
// which may not exist, is told.
void SettingsWindow::OnSoundToggleClick(bool isOn) {
    if (!Intent()) return;
    Settings().SetSoundsEnabled(isOn);
    if (Audio* audio = Audio::Instance()) audio->SoundToggle();
}

void SettingsWindow::OnMusicToggleClick(bool isOn) {
    if (!Intent()) return;
    Settings().SetMusicEnabled(isOn);
    if (Audio* audio = Audio::Instance()) audio->MusicToggle();
}

void SettingsWindow::OnVibroToggleClick(bool isOn) {
    if (!Intent()) return;
    Settings().SetVibroEnabled(isOn);
}

void SettingsWindow::OnDarkModeToggleClick(bool isOn) {
    if (!Intent()) return;
    // No repaint here: OnOpening() has tied SetColorMode() to the settings' change event.
    Settings().SetDarkModeEnabled(isOn);
}

void SettingsWindow::OnCloseClick() {
    Close();
}

bool SettingsWindow::OnBackKey() {
    OnCloseClick();
    return true;
}

void SettingsWindow::SetColorMode(bool isDarkMode) {
    if (_parts.panel) _parts.panel->SetColor(_colors.Panel(isDarkMode));
    const Engine::UI::Color ink = _colors.Ink(isDarkMode);
    for (Engine::UI::Graphic* graphic : _parts.inked) graphic->SetColor(ink);
}

}  // namespace GameScripts::UI::Windows
