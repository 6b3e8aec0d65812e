/*
 * Picks the configured colour for dark or light mode, or the stock one when none is set.
 */
#include "game/ui/windows/ModeColors.h"

#include "game/configs/Configurations.h"
#include "game/ui/WindowKit.h"

namespace GameScripts::UI::Windows {

Engine::UI::Color ModeColor(const Configs::Configurations& configurations, bool isDarkMode) {
    const Engine::UI::Color color =
        isDarkMode ? configurations.DarkModeColor() : configurations.LightModeColor();
    // Zero alpha counts as unset: dark mode with a = 0 gives StockDark.
    if (color.a > 0) return color;
    // The one fallback: the colours RemoteConfig.json ships with.
    return isDarkMode ? UI::ModeColors::StockDark : UI::ModeColors::StockLight;
}

}  // namespace GameScripts::UI::Windows
