#pragma once

// Input as the backend delivers it to the UI layer's event system.

#include "engine/ui/Vector2.h"

namespace Engine::UI {

// One pointer change. Positions are screen pixels of the game's viewport, origin at its
// bottom-left, y up. Finger ids are their pointer ids; the mouse is pointer -1.
struct PointerInput {
    // Scroll: a mouse wheel turned over `position` by `scroll` notches (up is positive); it
    // presses no pointer.
    enum class Type { Down, Move, Up, Cancel, Scroll };
    Type type = Type::Move;
    int pointerId = -1;
    Vector2 position;
    float scroll = 0;
};

inline constexpr int MousePointerId = -1;

}  // namespace Engine::UI
