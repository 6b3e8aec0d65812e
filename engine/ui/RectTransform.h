#pragma once

#include <array>

#include "engine/ui/Matrix4x4.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {

class Camera;
class Node;

// The layout rectangle of a node (2-D, y up, no rotation).
//
// For a parent whose local rect has minimum corner Pmin and size Psize:
//   size            = sizeDelta + (anchorMax - anchorMin) * Psize
//   pivot in parent = Pmin + Psize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   local rect      = (-pivot.x * width, -pivot.y * height, width, height), in the node's space
//   local -> parent = translate to the pivot's position, then scale by localScale
// World space is the chain up to the canvas root; on a canvas it is screen pixels of the
// viewport (origin bottom-left). A root node has no parent rect (Pmin = Psize = 0).
class RectTransform {
public:
    explicit RectTransform(Node& node) : _node(node) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Node& GetNode() const { return _node; }
    RectTransform* Parent() const;

    // The stored values; setters that change nothing return early.
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector3 LocalScale() const { return _localScale; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min, _anchorMax = max; }
    // Moves the pivot without changing sizeDelta or anchoredPosition (so the rect moves).
    void SetPivot(Vector2 v) { _pivot = v; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    void SetLocalScale(Vector3 v) { _localScale = v; }

    // Stretches the node over its whole parent: anchors (0,0)-(1,1), zero offsets.
    void StretchToParent();

    // Derived geometry
    // The computed width and height (sizeDelta plus the anchors' share of the parent).
    Vector2 Size() const;
    // Sets sizeDelta so that Size() becomes `size` under the current anchors.
    void SetSize(Vector2 size);
    // The local rect, measured from the pivot.
    Rect GetRect() const;
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    // The local rect's corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The world-space box of the corners (screen pixels on a canvas).
    Rect WorldRect() const;

    // The pivot's position in the parent's local space; z is the node's own depth.
    Vector3 LocalPosition() const;
    // Moves the pivot there by changing anchoredPosition (and the depth).
    void SetLocalPosition(Vector3 position);
    // The pivot's position in world space.
    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);

    Matrix4x4 LocalToParentMatrix() const;
    // The same from a parent rect the caller already has, for walks down the tree.
    Rect GetRect(const Rect& parentRect) const;
    Matrix4x4 LocalToParentMatrix(const Rect& parentRect) const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // The product of the local scales up the chain.
    Vector3 LossyScale() const;

    // Screen pixels (origin bottom-left) to this node's local space. The camera is the press
    // camera of a pointer record; on a screen-space canvas it changes nothing and may be null.
    // False when the node has collapsed to a zero scale.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);

private:
    Rect ParentRect() const;

    Node& _node;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    Vector3 _localScale{1, 1, 1};
    float _localZ = 0;
};

}  // namespace Engine::UI
