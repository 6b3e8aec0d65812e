/*
 * Turns drags and normalized positions into anchored positions of the content. Sizes and offsets
 * are worked out in the viewport's local space, and Place converts an offset through world space
 * into the content's parent units before applying it. The position setters go through Place and
 * raise ValueChanged if it moved the content. A drag records its start in OnBeginDrag, which
 * OnDrag needs; OnDrag then repositions from that start, clamps and raises the event itself.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <array>

#include "engine/ui/Node.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

namespace {

struct Extents {
    Vector2 min, max;
};

// The content's box in the viewport's local space.
Extents ContentInViewport(const RectTransform& content, const RectTransform& viewport) {
    std::array<Vector3, 4> corners;
    content.GetWorldCorners(corners);
    const Matrix4x4 toViewport = viewport.WorldToLocalMatrix();
    Extents e{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
    for (const Vector3& c : corners) {
        const Vector2 p = toViewport.MultiplyPoint3x4(c).XY();
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
    }
    return e;
}

// Moves the content so that its normalized position becomes `position`; true if it moved.
bool Place(RectTransform& contentRect, const RectTransform& viewport, Vector2 position) {
    const Rect view = viewport.GetRect();
    const Extents content = ContentInViewport(contentRect, viewport);
    const Vector2 contentSize = content.max - content.min;
    // Where the content's minimum corner must be, in viewport units.
    Vector2 offset{0, 0};
    // With the view from 0 to 100 and content 300 wide, position 0.5 puts the minimum corner at 0
    // - 0.5 * 200 = -100; the offset is the distance there from where the corner is now. An axis
    // where the content fits gets no offset.
    if (contentSize.x > view.width) {
        offset.x = (view.x - position.x * (contentSize.x - view.width)) - content.min.x;
    }
    if (contentSize.y > view.height) {
        offset.y = (view.y - position.y * (contentSize.y - view.height)) - content.min.y;
    }
    if (offset == Vector2{0, 0}) return false;
    // The same offset in the content's parent space.
    const RectTransform* parent = contentRect.Parent();
    const Vector3 worldOffset = viewport.LocalToWorldMatrix().MultiplyVector(Vector3{offset});
    const Vector2 parentOffset =
        parent ? parent->WorldToLocalMatrix().MultiplyVector(worldOffset).XY() : worldOffset.XY();
    contentRect.SetAnchoredPosition(contentRect.AnchoredPosition() + parentOffset);
    return true;
}

}  // namespace

RectTransform& ScrollView::Viewport() const {
    return _viewport ? *_viewport : Transform();
}

Vector2 ScrollView::NormalizedPosition() const {
    if (!_content) return {0, 0};
    const Rect view = Viewport().GetRect();
    const Extents content = ContentInViewport(*_content, Viewport());
    // Inverse of the formula in Place: a view starting at 0 and 100 wide, over content from -50 to
    // 250, gives 50 / 200 = 0.25. Testing hidden first also avoids a division by zero.
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        const float hidden = contentSize - viewSize;
        return hidden > 0 ? (viewMin - contentMin) / hidden : 0.0f;
    };
    return {axis(view.x, view.width, content.min.x, content.max.x - content.min.x),
            axis(view.y, view.height, content.min.y, content.max.y - content.min.y)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    if (_content && Place(*_content, Viewport(), position))
        ValueChanged.Raise(NormalizedPosition());
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollView::Clamp() {
    if (!_content) return;
    const Vector2 n = NormalizedPosition();
    // Calls Place directly, so no event is raised here; OnDrag compares positions afterwards and
    // raises at most one.
    Place(*_content, Viewport(), {std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
}

void ScrollView::OnBeginDrag(PointerEventData& eventData) {
    if (!_content) return;
    // A press point that cannot be mapped to the viewport leaves _dragging false, and OnDrag then
    // ignores the gesture.
    _dragging = RectTransform::ScreenPointToLocalPointInRectangle(
        Viewport(), eventData.pressPosition, eventData.pressEventCamera, _dragStartLocal);
    _contentStartPosition = _content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !_content) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(Viewport(), eventData.position,
                                                           eventData.pressEventCamera, local)) {
        return;
    }
    // Measured from the start of the drag rather than from the last event, so movement lost to
    // clamping does not accumulate: a finger that goes 50 units past the edge must come back those
    // 50 before the content follows.
    Vector2 move = local - _dragStartLocal;
    if (!_horizontal) move.x = 0;
    if (!_vertical) move.y = 0;
    // Viewport units to the content's parent units.
    const RectTransform* parent = _content->Parent();
    const Vector3 world = Viewport().LocalToWorldMatrix().MultiplyVector(Vector3{move});
    const Vector2 parentMove =
        parent ? parent->WorldToLocalMatrix().MultiplyVector(world).XY() : world.XY();
    const Vector2 before = _content->AnchoredPosition();
    _content->SetAnchoredPosition(_contentStartPosition + parentMove);
    Clamp();
    if (_content->AnchoredPosition() != before) ValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

}  // namespace Engine::UI
