/*
 * Picks the colour for a mode, with built-in colours behind the configured ones.
 */
#include "game/ui/windows/ModeColors.h"

#include "game/configs/Configurations.h"

namespace GameScripts::UI::Windows {

namespace {
constexpr Engine::UI::Color ShippedLight{1.0f, 244 / 255.0f, 224 / 255.0f, 1};
constexpr Engine::UI::Color ShippedDark{30 / 255.0f, 34 / 255.0f, 53 / 255.0f, 1};
}  // namespace

Engine::UI::Color ModeColor(const Configs::Configurations& configurations, bool isDarkMode) {
    const Engine::UI::Color color =
        isDarkMode ? configurations.DarkModeColor() : configurations.LightModeColor();
    // Alpha alone decides: {0, 0, 0, 0} falls back, while black with alpha 1 is kept as
    // configured.
    if (color.a > 0) return color;
    return isDarkMode ? ShippedDark : ShippedLight;
}

}  // namespace GameScripts::UI::Windows
