#pragma once

// One of the two pictures of the puzzle board: a fixed window (the view) through which a
// movable, scalable content rectangle showing the picture is seen.
//
// Touches on the window become three gestures: a one-finger pan, a two-finger pinch about the
// content's centre (the content follows the fingers' midpoint), and a tap. A tap is a release
// while no drag has begun; it hits a difference marker when the object under the finger is the
// marker itself, and a wrong place otherwise. Every move or zoom a gesture causes is reported,
// so the board can copy it onto the other picture with the setters that report nothing.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/ui/Bounds.h"
#include "engine/ui/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
struct Matrix4x4;
struct PointerEventData;
class RectTransform;
}  // namespace Engine::UI

namespace GameScripts::Levels {

class Different;

class ZoomableImage final : public Engine::UI::Component,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerUpHandler,
                            public Engine::UI::IBeginDragHandler,
                            public Engine::UI::IDragHandler,
                            public Engine::UI::IScrollHandler {
public:
    using Vector2 = Engine::UI::Vector2;
    using Bounds = Engine::UI::Bounds;

    // Sits on the view node. `canvasGroup` covers the whole picture, `content` is the moving
    // rectangle (pivot at its centre, anchored at the view's centre) with the picture graphic
    // on it, and `mask` is the hint highlight laid out among the markers.
    ZoomableImage(Engine::UI::Node& node, Engine::UI::CanvasGroup& canvasGroup,
                  Engine::UI::RectTransform& content, Engine::UI::RectTransform& mask);

    // A tap ended over no marker: the release's screen position in pixels.
    Engine::Event<Vector2> WrongPlaceClicked;
    // A tap ended over a marker.
    Engine::Event<Different&> DifferentClicked;
    // A gesture step moved the content: its new anchored position.
    Engine::Event<Vector2> PositionChanged;
    // A pinch step changed the zoom.
    Engine::Event<float> ZoomChanged;
    // A finger landed and it is the only one on the picture.
    Engine::Event<> ImagePointerDown;
    // A tap ended, or the last finger of a drag lifted.
    Engine::Event<> ImagePointerUp;

    float Zoom() const { return _zoom; }
    Engine::UI::RectTransform& Content() const { return _content; }

    float ZoomSencivity() const { return _zoomSencivity; }
    void SetZoomSencivity(float sensitivity) { _zoomSencivity = sensitivity; }
    void SetZoomRange(float minZoom, float maxZoom) { _minZoom = minZoom, _maxZoom = maxZoom; }

    // Shows `picture` on the content.
    void SetImage(std::shared_ptr<Engine::Picture> picture);
    // Puts the content at exactly that anchored position: no clamping, no event.
    void SetPositionWithoutNotification(Vector2 anchoredPosition);
    // Sets the zoom (the zoom bounds do not apply) and pulls the content back over the view;
    // no event.
    void SetZoomWithoutNotification(float zoom);
    // While false the picture takes no pointer events at all.
    void SetInteractableImage(bool isInteractable);
    // Shows the hint highlight at the marker's centre / hides it.
    void Hint(const Different& different);
    void HideHint();

    // The box spanned by four corners mapped through a world-to-local matrix.
    static Bounds InternalGetBounds(const std::array<Engine::UI::Vector3, 4>& corners,
                                    const Engine::UI::Matrix4x4& viewWorldToLocalMatrix);

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    // A mouse wheel zooms about the point under the mouse, WheelZoomPerNotch a notch; not
    // while a finger is on the picture.
    void OnScroll(Engine::UI::PointerEventData& eventData) override;

    // Five notches take the picture from 1x to 2x.
    static constexpr float WheelZoomPerNotch = 1.148698355f;  // the fifth root of 2

private:
    bool ScreenToView(Vector2 screen, const Engine::UI::PointerEventData& pointer,
                      Vector2& local) const;
    Vector2 TouchMidpoint() const;
    float TouchDistance() const;
    void AnchorOnSingleTouch();
    // The marker a tap that is no drag counts for: the one under it, else the nearest within
    // a finger's reach of the tap on the screen; null for a wrong tap.
    Different* DifferentForTap(const Engine::UI::PointerEventData& eventData) const;
    void DragOneFinger();
    void DragTwoFingers();
    // After a step's clamp: false, with the content put back exactly, when it moved by no more
    // than the clamp's float residue; true when it really moved.
    bool Settle(Vector2 oldPosition);
    void SetContentZoom(float zoom);

    void ClampContentPosition();
    void UpdateContentBounds();
    Bounds GetBounds();

    Engine::UI::CanvasGroup& _canvasGroup;
    Engine::UI::RectTransform& _view;
    Engine::UI::RectTransform& _content;
    Engine::UI::RectTransform& _mask;
    float _zoomSencivity = 0.0001f;
    float _minZoom = 1;
    float _maxZoom = 2;
    Engine::UI::Image* _contentImage = nullptr;
    std::vector<Engine::UI::PointerEventData*> _touches;  // at most two, in landing order
    bool _isDrag = false;
    Bounds _viewBounds;
    Bounds _contentBounds;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    std::array<Engine::UI::Vector3, 4> _corners;
    float _startPinchDistance = 0;
    float _startZoom = 1;
    float _zoom = 1;
};

}  // namespace GameScripts::Levels
