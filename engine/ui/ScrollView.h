#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {

class RectTransform;

// A viewport over a larger content rectangle that the player drags. The normalized position
// says which part shows: (0, 0) shows the content's bottom-left, (1, 1) its top-right; on an
// axis where the content is no larger than the viewport the position stays 0. Dragging moves
// the content with the finger and clamps it to the viewport (no elastic edges, no inertia).
// The viewport is the node's own rect unless another is set; put a RectMask on it to clip.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    using Component::Component;

    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }

    Vector2 NormalizedPosition() const;
    // Moves the content so that NormalizedPosition() becomes `position` (not clamped to 0..1).
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    // Raised with the new normalized position whenever the content moves.
    Event<Vector2> ValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void Clamp();

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    bool _horizontal = false;
    bool _vertical = true;
    bool _dragging = false;
    Vector2 _dragStartLocal;
    Vector2 _contentStartPosition;
};

}  // namespace Engine::UI
