#pragma once

#include <vector>

#include "engine/core/Task.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/SettingsIntent.h"
#include "shell/ui/WindowWithIntent.h"

namespace Engine::UI {
class Button;
class Graphic;
class Image;
}  // namespace Engine::UI

namespace Core::UI {
class AnimatedToggle;
class WindowAnimationController;
}  // namespace Core::UI

namespace GameScripts::UI::Windows {

// The settings pop-up: switches for sound effects, music, vibration and dark mode over the
// player's settings. It shows the stored states without writing anything, holds the game
// ("open_settings") while open, and follows the dark mode at once. The back key closes it
// as its close button does.
class SettingsWindow : public Core::UI::WindowWithIntent<SettingsIntent> {
public:
    // The template's parts; every pointer must live as long as the window.
    struct Parts {
        Core::UI::WindowAnimationController* windowAnimationController = nullptr;
        Core::UI::AnimatedToggle* soundsToggle = nullptr;
        Core::UI::AnimatedToggle* musicToggle = nullptr;
        Core::UI::AnimatedToggle* vibroToggle = nullptr;
        Core::UI::AnimatedToggle* darkModeToggle = nullptr;
        Engine::UI::Button* closeButton = nullptr;
        // Recoloured with the mode: the panel takes the mode colour, the rest the ink.
        Engine::UI::Image* panel = nullptr;
        std::vector<Engine::UI::Graphic*> inked;
    };

    // Subscribes to the switches and the close button for the life of the instance.
    SettingsWindow(Engine::UI::Node& node, Parts parts);

    GameScripts::Settings& Settings() const { return *Intent()->Settings; }

    void OnSoundToggleClick(bool isOn);
    void OnMusicToggleClick(bool isOn);
    void OnVibroToggleClick(bool isOn);
    void OnDarkModeToggleClick(bool isOn);
    void OnCloseClick();
    bool OnBackKey() override;

    // Paints the light or the dark look.
    void SetColorMode(bool isDarkMode);

protected:
    void OnOpening() override;
    void OnClosing() override;
    Engine::Task<> AnimateOpening() override;
    Engine::Task<> AnimateClosing() override;

private:
    Parts _parts;
    ModeColors _colors;
};

}  // namespace GameScripts::UI::Windows
