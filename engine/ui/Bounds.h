#pragma once

#include "engine/ui/Vector3.h"

namespace Engine::UI {

// An axis-aligned box by centre and size (the zoomable picture's view and content boxes).
struct Bounds {
    Vector3 center;
    Vector3 size;

    friend bool operator==(const Bounds&, const Bounds&) = default;

    static constexpr Bounds MinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, max - min};
    }
    constexpr Vector3 Extents() const { return size * 0.5f; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }
};

}  // namespace Engine::UI
