#pragma once

// Shared pieces for building the game's window templates: the interface sprites, the two mode
// colours, and small builders for placed nodes, labels, sprites and round icon buttons.
// Missing sprites draw as plain rectangles of their tint, so templates also build in tests.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine::UI

namespace GameScripts::Configs {
class Configurations;
}

namespace GameScripts::UI {

// The sprites of the pop-up windows, at double density.
struct WindowArt {
    std::shared_ptr<Engine::Picture> panel;
    std::shared_ptr<Engine::Picture> panelShadow;
    std::shared_ptr<Engine::Picture> button;
    std::shared_ptr<Engine::Picture> roundButton;
    std::shared_ptr<Engine::Picture> white;
    std::shared_ptr<Engine::Picture> close;
    std::shared_ptr<Engine::Picture> sound;
    std::shared_ptr<Engine::Picture> music;
    std::shared_ptr<Engine::Picture> vibration;
    std::shared_ptr<Engine::Picture> moon;
    std::shared_ptr<Engine::Picture> hint;
    std::shared_ptr<Engine::Picture> toggleTrack;
    std::shared_ptr<Engine::Picture> toggleKnob;
    std::shared_ptr<Engine::Picture> tutorialTap;
    std::shared_ptr<Engine::Picture> tutorialPinch;
    std::shared_ptr<Engine::Picture> splashLogo;

    // What is missing stays null.
    static WindowArt Load(Engine::Resources& resources);
};

// The colours of the light and the dark look: the mode colour paints backgrounds and panels,
// the opposite one (the ink) text and icons.
struct ModeColors {
    // The shipped colours, for when the config store has none (it never loaded).
    static constexpr Engine::UI::Color StockLight{1.0f, 0.957f, 0.878f, 1};   // #FFF4E0
    static constexpr Engine::UI::Color StockDark{0.118f, 0.133f, 0.208f, 1};  // #1E2235

    Engine::UI::Color light = StockLight;
    Engine::UI::Color dark = StockDark;

    // The configured colours, each replaced by the stock one when the config gave none.
    static ModeColors From(const Configs::Configurations& configurations);

    Engine::UI::Color Mode(bool isDarkMode) const { return isDarkMode ? dark : light; }
    Engine::UI::Color Ink(bool isDarkMode) const { return isDarkMode ? light : dark; }
    // A pop-up's panel: the mode colour, lifted a little towards the ink in the dark look so
    // the panel stands out from the dimmed screen behind it.
    Engine::UI::Color Panel(bool isDarkMode) const {
        return isDarkMode ? Engine::UI::Color::Lerp(dark, light, 0.09f) : light;
    }
};

// The palette of every screen and window, the same in both looks.
namespace WindowColors {
inline constexpr Engine::UI::Color Ink{0.169f, 0.176f, 0.259f, 1};     // #2B2D42, dark text
inline constexpr Engine::UI::Color Mint{0.239f, 0.863f, 0.518f, 1};    // #3DDC84
inline constexpr Engine::UI::Color Sky{0.310f, 0.765f, 0.969f, 1};     // #4FC3F7
inline constexpr Engine::UI::Color Coral{0.941f, 0.314f, 0.290f, 1};   // #F0504A
inline constexpr Engine::UI::Color Gold{1.0f, 0.788f, 0.235f, 1};      // #FFC93C
inline constexpr Engine::UI::Color Orange{0.941f, 0.541f, 0.141f, 1};  // #F08A24
inline constexpr Engine::UI::Color Accent = Orange;                    // the main button
inline constexpr Engine::UI::Color SwitchOn = Mint;                    // a switch that is on
inline constexpr Engine::UI::Color SwitchOff{0.58f, 0.58f, 0.64f, 1};  // reads on both looks
inline constexpr Engine::UI::Color Dim{0, 0, 0, 0.55f};                // behind a pop-up
}  // namespace WindowColors

// Lays `node` out at a point of its parent, with its own `pivot` there.
void Layout(Engine::UI::Node& node, Engine::UI::Vector2 anchor, Engine::UI::Vector2 pivot,
            Engine::UI::Vector2 position, Engine::UI::Vector2 size);
// A child hung from a point of its parent: `anchor` is also its pivot.
Engine::UI::Node& Place(Engine::UI::Node& parent, const std::string& name,
                        Engine::UI::Vector2 anchor, Engine::UI::Vector2 position,
                        Engine::UI::Vector2 size);
// A child covering its parent.
Engine::UI::Node& Stretch(Engine::UI::Node& parent, const std::string& name);
// A label that lets presses through.
Engine::UI::Text& AddLabel(Engine::UI::Node& node, const std::string& text, float fontSize,
                           Engine::UI::Color color);
// A picture (or a plain rectangle when null), nine-sliced when `border` (1x pixels, all four
// edges) is not 0. Not a hit target unless `hit`.
Engine::UI::Image& AddSprite(Engine::UI::Node& node,
                             const std::shared_ptr<Engine::Picture>& picture,
                             Engine::UI::Color color, float border = 0, bool hit = false);
// A round face with a white icon, filling `node`; its Image (a hit target) is its tint.
void AddRoundIcon(Engine::UI::Node& node, const WindowArt& art,
                  const std::shared_ptr<Engine::Picture>& icon, Engine::UI::Color color);
// A round button with a white icon, of `diameter` units; the button's Image is its tint.
Engine::UI::Button& AddRoundIconButton(Engine::UI::Node& node, const WindowArt& art,
                                       const std::shared_ptr<Engine::Picture>& icon,
                                       Engine::UI::Color color);

}  // namespace GameScripts::UI
