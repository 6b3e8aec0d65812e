#pragma once

#include <vector>

#include "engine/ui/Component.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace GameScripts::UI {

// Fades what the level map shows as it nears the top and bottom edges of its view, so that the
// map dissolves into the bars instead of being cut at a line: an item is fully drawn while it
// is `band` units or more inside the view, and gone by the time it touches the edge, so the
// view's clip never cuts a visible item. A faded item lets taps through to the scroll below
// it. Sits on the view; runs on every frame (the map scrolls under the finger).
class MapEdgeFade final : public Engine::UI::Component {
public:
    // An item's fade is one of this many steps, so that a still map draws from the renderer's
    // caches and a scroll composes a coin's sprite only when it crosses a step.
    static constexpr int Steps = 16;
    // Below this alpha an item is too faint to be aimed at.
    static constexpr float TappableAlpha = 0.35f;

    MapEdgeFade(Engine::UI::Node& node, float band);

    // Fades `group`'s node (its whole subtree) by where its rect lies in the view.
    void Add(Engine::UI::CanvasGroup& group);

    // The alpha of an item whose rect reaches `inside` units into the view at its nearer end
    // (0 or less: it touches or crosses the edge), for a fade band of `band` units: eased in
    // and out, and rounded to one of Steps steps.
    static float AlphaAt(float inside, float band);

    void Update(float deltaTime) override;

    const std::vector<Engine::UI::CanvasGroup*>& Groups() const { return _groups; }

private:
    float _band;
    std::vector<Engine::UI::CanvasGroup*> _groups;
};

}  // namespace GameScripts::UI
