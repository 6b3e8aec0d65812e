#pragma once

#include "engine/ui/Color.h"

namespace GameScripts::Configs {
class Configurations;
}

namespace GameScripts::UI::Windows {

// The colour of a mode from the configuration, or the shipped one when the config store gave
// none (it never loaded): a screen is never painted transparent black.
Engine::UI::Color ModeColor(const Configs::Configurations& configurations, bool isDarkMode);
// The colour of the mode opposite to `isDarkMode`: what text and icons are drawn in.
inline Engine::UI::Color InkColor(const Configs::Configurations& configurations, bool isDarkMode) {
    return ModeColor(configurations, !isDarkMode);
}

}  // namespace GameScripts::UI::Windows
