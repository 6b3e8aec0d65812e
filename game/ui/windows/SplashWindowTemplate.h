#pragma once

#include "game/ui/WindowKit.h"
#include "shell/ui/WindowTemplate.h"

namespace Engine {
class IKeyValueStore;
}

namespace Engine::UI {
class Node;
}

namespace GameScripts::UI::Windows {

class SplashWindow;

// The splash: the game's emblem and name over the mode colour, with a pulsing "Loading".
// Opened once per run, so it is not kept after closing. `store` gives the dark-mode setting;
// `colors` are the looks' colours (the config store is still loading, so the shipped ones).
SplashWindow& BuildSplashWindow(Engine::UI::Node& parent, const WindowArt& art,
                                Engine::IKeyValueStore& store, ModeColors colors = {});

// The template for the window manager; `art` and `store` must outlive it.
Core::UI::WindowTemplate SplashWindowTemplate(const WindowArt& art, Engine::IKeyValueStore& store);

}  // namespace GameScripts::UI::Windows
