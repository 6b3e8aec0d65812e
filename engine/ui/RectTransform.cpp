/*
 * Derives rects, positions and matrices on demand from the stored anchors, pivot, offsets and
 * scale. Nothing derived is cached: a rect asks for its parent's rect, and so on up to the root,
 * so a change in an ancestor shows in the next query. Setters for size and position work backwards
 * from the wanted result to sizeDelta or anchoredPosition. World results chain the local matrices
 * upwards, and screen points go through the inverse of that chain.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/Node.h"

namespace Engine::UI {

RectTransform* RectTransform::Parent() const {
    Node* parent = _node.Parent();
    return parent ? &parent->Transform() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Parent();
    return parent ? parent->GetRect() : Rect{};
}

void RectTransform::StretchToParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {0, 0};
    _sizeDelta = {0, 0};
}

Vector2 RectTransform::Size() const {
    const Rect parent = ParentRect();
    // With anchors 0 to 1 across a parent 400 wide, a sizeDelta of -20 gives 380. With equal
    // anchors the parent's share is zero and sizeDelta is the size itself.
    return _sizeDelta + Vector2::Scale(_anchorMax - _anchorMin, parent.Size());
}

// Solves the formula of Size() for sizeDelta, using the parent's present size. If the anchors are
// apart, a later resize of the parent changes the result again.
void RectTransform::SetSize(Vector2 size) {
    const Rect parent = ParentRect();
    _sizeDelta = size - Vector2::Scale(_anchorMax - _anchorMin, parent.Size());
}

Rect RectTransform::GetRect() const {
    return GetRect(ParentRect());
}

Rect RectTransform::GetRect(const Rect& parentRect) const {
    const Vector2 size = _sizeDelta + Vector2::Scale(_anchorMax - _anchorMin, parentRect.Size());
    // The pivot is the origin of local space: a width of 100 with pivot 0.5 starts at x = -50.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = GetRect();
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    const Matrix4x4 toWorld = LocalToWorldMatrix();
    for (Vector3& c : corners) c = toWorld.MultiplyPoint3x4(c);
}

Rect RectTransform::WorldRect() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    // Corners 0 and 2 are opposite; a negative scale only swaps them.
    const Vector2 min{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)};
    const Vector2 max{std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    return Rect::MinMax(min, max);
}

Vector3 RectTransform::LocalPosition() const {
    const Rect parent = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction. For anchors 0 to 1,
    // pivot 0.5 and a parent spanning -200 to 200, it is at -200 + 400 * 0.5 = 0, and an
    // anchoredPosition of 10 puts the pivot at 10.
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    const Vector2 p = parent.Min() + Vector2::Scale(parent.Size(), anchor) + _anchoredPosition;
    return {p.x, p.y, _localZ};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    const Vector3 current = LocalPosition();
    // anchoredPosition enters the local position as a plain sum, so adding the difference moves
    // the pivot exactly that far, whatever the anchors are.
    _anchoredPosition += position.XY() - current.XY();
    _localZ = position.z;
}

Vector3 RectTransform::Position() const {
    const RectTransform* parent = Parent();
    const Vector3 local = LocalPosition();
    return parent ? parent->TransformPoint(local) : local;
}

void RectTransform::SetPosition(Vector3 worldPosition) {
    const RectTransform* parent = Parent();
    // The inverse is the parent's, because a local position is measured in the parent's space.
    SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Matrix4x4 RectTransform::LocalToParentMatrix() const {
    return Matrix4x4::TranslateScale(LocalPosition(), _localScale);
}

// Must stay in step with LocalPosition(), which uses the same formula but looks up the parent rect
// itself.
Matrix4x4 RectTransform::LocalToParentMatrix(const Rect& parent) const {
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    const Vector2 p = parent.Min() + Vector2::Scale(parent.Size(), anchor) + _anchoredPosition;
    return Matrix4x4::TranslateScale({p.x, p.y, _localZ}, _localScale);
}

Matrix4x4 RectTransform::LocalToWorldMatrix() const {
    Matrix4x4 m = LocalToParentMatrix();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const RectTransform* p = Parent(); p; p = p->Parent()) m = p->LocalToParentMatrix() * m;
    return m;
}

Matrix4x4 RectTransform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 RectTransform::TransformPoint(Vector3 localPoint) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(localPoint);
}

Vector3 RectTransform::InverseTransformPoint(Vector3 worldPoint) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

Vector3 RectTransform::LossyScale() const {
    Vector3 s = _localScale;
    for (const RectTransform* p = Parent(); p; p = p->Parent()) {
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    }
    return s;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                       Vector2 screenPoint, const Camera*,
                                                       Vector2& localPoint) {
    bool ok = false;
    // A singular matrix inverts to the identity, which would pass the screen point off as a local
    // one; the flag tells the two apart. On failure localPoint is left unchanged.
    const Matrix4x4 toLocal = rect.LocalToWorldMatrix().Inverse(&ok);
    if (!ok) return false;
    localPoint = toLocal.MultiplyPoint3x4(Vector3{screenPoint}).XY();
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // The test runs in local space, where the rect is unscaled, and points on its edges count as
    // inside.
    return rect.GetRect().Contains(local);
}

}  // namespace Engine::UI
