#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace UiArt {

// The four edges of a nine-slice sprite, in 1x pixels: corners keep their size, edges stretch
// along one axis and the centre along both. All zero means the sprite is scaled as a whole.
struct NineSlice {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

enum class Coloring {
    Tinted,     // white and greys: the screens multiply it by a mode colour
    OwnColors,  // coloured art whose colour is only faded between white and transparent
};

// Draws a sprite into its box (0, 0, width, height) in 1x units.
using DrawFunction = std::function<void(cairo_t* cr, double width, double height)>;

struct SpriteRecipe {
    std::string name;
    int width = 0;
    int height = 0;
    NineSlice border;
    Coloring coloring = Coloring::Tinted;
    // How far (1x pixels) the art reaches past the rectangle it decorates on every side, for a
    // glow or a shadow: place the sprite that much larger than the rectangle.
    int padding = 0;
    DrawFunction draw;
};

}  // namespace UiArt
