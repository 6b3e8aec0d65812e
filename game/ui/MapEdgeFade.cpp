/*
 * Sets the opacity of canvas groups by how far each lies inside this component's own rect,
 * comparing world rects so that the two need not share a parent. Add keeps raw pointers, so a
 * group must stay alive as long as Update runs over it.
 */
#include "game/ui/MapEdgeFade.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"

namespace GameScripts::UI {

MapEdgeFade::MapEdgeFade(Engine::UI::Node& node, float band) : Component(node), _band(band) {}

void MapEdgeFade::Add(Engine::UI::CanvasGroup& group) {
    _groups.push_back(&group);
}

float MapEdgeFade::AlphaAt(float inside, float band) {
    // Without a band there is nothing to divide by, so the fade becomes a hard cut at the edge.
    if (band <= 0) return inside > 0 ? 1.0f : 0.0f;
    const float t = std::clamp(inside / band, 0.0f, 1.0f);
    const float eased = t * t * (3 - 2 * t);
    // For inside 30 and band 100, t is 0.3 and eased 0.216; 3.456 rounds to 3, giving 0.1875.
    return std::round(eased * Steps) / Steps;
}

void MapEdgeFade::Update(float /*deltaTime*/) {
    const Engine::UI::Rect view = Transform().WorldRect();
    const float localHeight = Transform().GetRect().height;
    if (view.height <= 0 || localHeight <= 0) return;
    // World space is screen pixels: the band is measured in the view's own units.
    const float unitsPerPixel = localHeight / view.height;
    for (Engine::UI::CanvasGroup* group : _groups) {
        if (!group->GetNode().ActiveInHierarchy()) continue;
        const Engine::UI::Rect item = group->Transform().WorldRect();
        const float bottom = item.y - view.y;
        const float top = (view.y + view.height) - (item.y + item.height);
        const float alpha = AlphaAt(std::min(bottom, top) * unitsPerPixel, _band);
        group->SetAlpha(alpha);
        group->SetBlocksRaycasts(alpha >= TappableAlpha);
    }
}

}  // namespace GameScripts::UI
