/*
 * Turns the canvas's safe area from pixels into anchor fractions and sets them on the node's own
 * rectangle. Refresh compares the safe area, screen size and orientation with the last ones seen
 * and hands over to ApplySafeArea only on a difference. Without a canvas it stores nothing, so the
 * first call that finds one still compares against the old values.
 */
#include "shell/ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"

namespace Core::UI {

using Engine::UI::Rect;

SafeArea::SafeArea(Engine::UI::Node& node, bool conformX, bool conformY, bool logging)
    : Component(node),
      _panel(&node.Transform()),
      _conformX(conformX),
      _conformY(conformY),
      _logging(logging) {
    Refresh();
}

Rect SafeArea::GetSafeArea() const {
    const Engine::UI::Canvas* canvas = GetNode().GetCanvas();
    return canvas ? canvas->SafeArea() : Rect{};
}

SafeArea::ScreenSize SafeArea::CurrentScreenSize() const {
    const Engine::UI::Canvas* canvas = GetNode().GetCanvas();
    return canvas ? ScreenSize{canvas->ScreenWidth(), canvas->ScreenHeight()} : ScreenSize{};
}

void SafeArea::Refresh() {
    const Engine::UI::Canvas* canvas = GetNode().GetCanvas();
    if (!canvas) return;  // not on a screen yet; the first frame on one applies it
    const Rect safeArea = GetSafeArea();
    const ScreenSize screen = CurrentScreenSize();
    const Engine::UI::ScreenOrientation orientation = canvas->Orientation();
    if (safeArea == _lastSafeArea && screen == _lastScreenSize && orientation == _lastOrientation) {
        return;
    }
    _lastScreenSize = screen;
    _lastOrientation = orientation;
    ApplySafeArea(safeArea);
}

void SafeArea::ApplySafeArea(Rect r) {
    // Kept before the axes below are overridden, because Refresh compares against the raw area; an
    // overridden one could differ on every frame and be applied again each time.
    _lastSafeArea = r;
    const ScreenSize screen = CurrentScreenSize();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    if (!_conformX) {
        r.x = 0;
        r.width = width;
    }
    if (!_conformY) {
        r.y = 0;
        r.height = height;
    }
    // Keeps the divisions below from dividing by zero. On a 1000 by 2000 screen, an area with
    // y=100 and height 1800 gives vertical anchors 0.05 and 0.95.
    if (screen.width >= 1 && screen.height >= 1) {
        const Engine::UI::Vector2 min{r.x / width, r.y / height};
        const Engine::UI::Vector2 max{(r.x + r.width) / width, (r.y + r.height) / height};
        // Written so that a NaN fails too.
        if (min.x >= 0 && min.y >= 0 && max.x >= 0 && max.y >= 0) _panel->SetAnchors(min, max);
    }
    if (_logging) {
        Engine::Log::Info(
            "New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
            GetNode().Name(), r.x, r.y, r.width, r.height, screen.width, screen.height);
    }
}

}  // namespace Core::UI
