#pragma once

#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {

// The press camera of a pointer record. The game's canvas is drawn straight onto the screen,
// so world space is screen pixels (origin bottom-left) and the conversions only carry the depth.
class Camera {
public:
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return screen; }
    Vector2 WorldToScreenPoint(Vector3 world) const { return world.XY(); }
};

}  // namespace Engine::UI
