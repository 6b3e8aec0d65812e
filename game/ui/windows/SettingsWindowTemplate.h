#pragma once

#include "game/ui/WindowKit.h"
#include "shell/ui/WindowTemplate.h"

namespace Engine::UI {
class Node;
}

namespace GameScripts::UI::Windows {

class SettingsWindow;

// The settings pop-up: a dimmed screen, a panel with the title, a round close button
// (`closeButton`) and four rows with the switches `soundsToggle`, `musicToggle`,
// `vibroToggle` and `darkModeToggle`. Kept after closing; pops in and out.
SettingsWindow& BuildSettingsWindow(Engine::UI::Node& parent, const WindowArt& art);

// The template for the window manager; `art` must outlive it.
Core::UI::WindowTemplate SettingsWindowTemplate(const WindowArt& art);

}  // namespace GameScripts::UI::Windows
