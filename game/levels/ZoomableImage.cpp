#include "game/levels/ZoomableImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Matrix4x4.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/BoardGeometry.h"
#include "game/levels/Different.h"

namespace GameScripts::Levels {

using Engine::UI::Vector3;

namespace {
// Anything above the smallest positive float counts as a change of zoom.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
// The clamp works on the content's corners in world space and back, which leaves a residue
// of a few float steps of the screen's size (about 1e-4 units) where nothing really moved.
// A step that moves the content by less than this (a hundredth of a canvas unit, far below a
// pixel) leaves it exactly where it was and reports nothing.
constexpr float PositionResidue = 0.01f;
}  // namespace

ZoomableImage::ZoomableImage(Engine::UI::Node& node, Engine::UI::CanvasGroup& canvasGroup,
                             Engine::UI::RectTransform& content, Engine::UI::RectTransform& mask)
    : Component(node),
      _canvasGroup(canvasGroup),
      _view(node.Transform()),
      _content(content),
      _mask(mask) {
    _touches.reserve(2);
    _contentImage = _content.GetNode().GetComponent<Engine::UI::Image>();
    SetZoomWithoutNotification(1);
    UpdateContentBounds();
}

void ZoomableImage::SetImage(std::shared_ptr<Engine::Picture> picture) {
    if (!_contentImage) {
        Engine::Log::Warning("ZoomableImage '{}': the content has no Image to show a picture on",
                             GetNode().Name());
        return;
    }
    _contentImage->SetPicture(std::move(picture));
}

void ZoomableImage::SetPositionWithoutNotification(Vector2 anchoredPosition) {
    _content.SetAnchoredPosition(anchoredPosition);
}

void ZoomableImage::SetZoomWithoutNotification(float zoom) {
    SetContentZoom(zoom);
    ClampContentPosition();
}

void ZoomableImage::SetInteractableImage(bool isInteractable) {
    _canvasGroup.SetInteractable(isInteractable);
    _canvasGroup.SetBlocksRaycasts(isInteractable);
}

void ZoomableImage::Hint(const Different& different) {
    _mask.GetNode().SetActive(true);
    _mask.SetAnchoredPosition(different.Center());
}

void ZoomableImage::HideHint() {
    _mask.GetNode().SetActive(false);
}

// --- Gestures ------------------------------------------------------------------------------

void ZoomableImage::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (_touches.size() >= 2) return;  // a third finger takes no part
    const bool known = std::any_of(_touches.begin(), _touches.end(), [&](const auto* touch) {
        return touch->pointerId == eventData.pointerId;
    });
    if (!known) _touches.push_back(&eventData);

    if (_touches.size() == 1) {
        AnchorOnSingleTouch();
        ImagePointerDown.Raise();
    } else if (_touches.size() == 2) {
        Vector2 local;
        ScreenToView(TouchMidpoint(), *_touches[0], local);
        _pointerStartLocalCursor = local;
        _contentStartPosition = _content.AnchoredPosition();
        _startZoom = _zoom;
        _startPinchDistance = TouchDistance();
    }
}

void ZoomableImage::OnBeginDrag(Engine::UI::PointerEventData& /*eventData*/) {
    _isDrag = true;
}

void ZoomableImage::OnDrag(Engine::UI::PointerEventData& /*eventData*/) {
    // The moving finger is not what counts: the gesture reads the fingers it tracks.
    if (_touches.size() == 1) {
        DragOneFinger();
    } else if (_touches.size() == 2) {
        DragTwoFingers();
    }
}

void ZoomableImage::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    const auto it = std::find_if(_touches.begin(), _touches.end(), [&](const auto* touch) {
        return touch->pointerId == eventData.pointerId;
    });
    if (it == _touches.end()) return;  // a finger that was ignored when it landed
    _touches.erase(it);

    if (eventData.cancelled) {
        // The touch was taken away (focus lost, the app paused): never a tap or a find. The
        // last finger gone frees the partner picture, as the end of a drag does.
        if (_touches.size() == 1) {
            AnchorOnSingleTouch();
        } else if (_touches.empty()) {
            _isDrag = false;
            ImagePointerUp.Raise();
        }
        return;
    }

    if (!_isDrag) {
        ImagePointerUp.Raise();
        if (Different* different = DifferentForTap(eventData)) {
            DifferentClicked.Raise(*different);
        } else {
            WrongPlaceClicked.Raise(eventData.position);
        }
        return;
    }

    if (_touches.size() == 1) {
        // A pinch turns back into a pan: carry on from where the content is, without a jump.
        AnchorOnSingleTouch();
    } else if (_touches.empty()) {
        _isDrag = false;
        ImagePointerUp.Raise();
    }
}

Different* ZoomableImage::DifferentForTap(const Engine::UI::PointerEventData& eventData) const {
    Engine::UI::Node* under = eventData.objectUnderPointer;
    if (Different* different = under ? under->GetComponent<Different>() : nullptr) {
        return different;
    }
    // A finger is wider than the smallest frames: a tap just beside one still counts for it.
    std::vector<Different*> differents;
    _content.GetNode().GetComponentsInChildren(differents);
    std::erase_if(differents, [](const Different* d) { return !d->GetNode().ActiveInHierarchy(); });
    std::vector<Engine::UI::Rect> frames;
    frames.reserve(differents.size());
    for (const Different* d : differents) frames.push_back(d->GetNode().Transform().WorldRect());
    const Engine::UI::Canvas* canvas = GetNode().GetCanvas();
    const float reach = TapReach * (canvas ? canvas->ScaleFactor() : 1.0f);
    const auto index = FrameForTap(eventData.position, frames, reach);
    return index ? differents[*index] : nullptr;
}

void ZoomableImage::AnchorOnSingleTouch() {
    Vector2 local;
    ScreenToView(_touches[0]->position, *_touches[0], local);
    _pointerStartLocalCursor = local;
    _contentStartPosition = _content.AnchoredPosition();
}

void ZoomableImage::DragOneFinger() {
    Vector2 local;
    if (!ScreenToView(_touches[0]->position, *_touches[0], local)) return;
    const Vector2 oldPosition = _content.AnchoredPosition();
    _content.SetAnchoredPosition(_contentStartPosition + (local - _pointerStartLocalCursor));
    ClampContentPosition();
    if (Settle(oldPosition)) PositionChanged.Raise(_content.AnchoredPosition());
}

void ZoomableImage::OnScroll(Engine::UI::PointerEventData& eventData) {
    if (!_touches.empty() || eventData.scrollDelta == 0) return;
    Vector2 pointer;
    if (!ScreenToView(eventData.position, eventData, pointer)) return;
    const Vector2 oldPosition = _content.AnchoredPosition();
    const float oldZoom = _zoom;
    const float zoom =
        std::clamp(_zoom * std::pow(WheelZoomPerNotch, eventData.scrollDelta), _minZoom, _maxZoom);
    if (std::abs(zoom - oldZoom) <= Epsilon) return;
    // The content scales about its centre: move the centre so that the point under the mouse
    // stays there.
    const Vector2 centre = _view.InverseTransformPoint(_content.Position()).XY();
    const Vector2 shift = (pointer - centre) * (1 - zoom / oldZoom);
    SetContentZoom(zoom);
    _content.SetAnchoredPosition(oldPosition + shift);
    ClampContentPosition();
    if (Settle(oldPosition)) PositionChanged.Raise(_content.AnchoredPosition());
    ZoomChanged.Raise(_zoom);
}

bool ZoomableImage::Settle(Vector2 oldPosition) {
    const Vector2 offset = _content.AnchoredPosition() - oldPosition;
    if (std::abs(offset.x) < PositionResidue && std::abs(offset.y) < PositionResidue) {
        _content.SetAnchoredPosition(oldPosition);
        return false;
    }
    return true;
}

void ZoomableImage::DragTwoFingers() {
    const Vector2 oldPosition = _content.AnchoredPosition();
    const float oldZoom = _zoom;

    Vector2 local;
    ScreenToView(TouchMidpoint(), *_touches[0], local);
    _content.SetAnchoredPosition(_contentStartPosition + (local - _pointerStartLocalCursor));

    const float zoom = _startZoom + (TouchDistance() - _startPinchDistance) * _zoomSencivity;
    SetContentZoom(std::clamp(zoom, _minZoom, _maxZoom));
    _content.SetPivot({0.5f, 0.5f});
    ClampContentPosition();

    if (Settle(oldPosition)) PositionChanged.Raise(_content.AnchoredPosition());
    if (std::abs(_zoom - oldZoom) > Epsilon) ZoomChanged.Raise(_zoom);
}

bool ZoomableImage::ScreenToView(Vector2 screen, const Engine::UI::PointerEventData& pointer,
                                 Vector2& local) const {
    return Engine::UI::RectTransform::ScreenPointToLocalPointInRectangle(
        _view, screen, pointer.pressEventCamera, local);
}

Engine::UI::Vector2 ZoomableImage::TouchMidpoint() const {
    return (_touches[0]->position + _touches[1]->position) * 0.5f;
}

float ZoomableImage::TouchDistance() const {
    return Vector2::Distance(_touches[0]->position, _touches[1]->position);
}

void ZoomableImage::SetContentZoom(float zoom) {
    _zoom = zoom;
    _content.SetLocalScale({zoom, zoom, zoom});
}

// --- Keeping the picture over the window ---------------------------------------------------

void ZoomableImage::ClampContentPosition() {
    UpdateContentBounds();
    const Vector2 offset = ClampOffset(_viewBounds, _contentBounds);
    const Vector2 position = _content.AnchoredPosition() + offset;
    _content.SetAnchoredPosition(position);
    Engine::Log::Debug("ZoomableImage '{}': content at ({}, {})", GetNode().Name(), position.x,
                       position.y);
}

void ZoomableImage::UpdateContentBounds() {
    const Engine::UI::Rect rect = _view.GetRect();
    _viewBounds = {Vector3(rect.Center()), Vector3(rect.Size())};
    _contentBounds = GetBounds();
}

Engine::UI::Bounds ZoomableImage::GetBounds() {
    _content.GetWorldCorners(_corners);
    return InternalGetBounds(_corners, _view.WorldToLocalMatrix());
}

Engine::UI::Bounds ZoomableImage::InternalGetBounds(
    const std::array<Engine::UI::Vector3, 4>& corners,
    const Engine::UI::Matrix4x4& viewWorldToLocalMatrix) {
    constexpr float Max = std::numeric_limits<float>::max();
    Vector3 min{Max, Max, Max};
    Vector3 max{-Max, -Max, -Max};
    for (const Vector3& corner : corners) {
        const Vector3 p = viewWorldToLocalMatrix.MultiplyPoint3x4(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    return Bounds::MinMax(min, max);
}

}  // namespace GameScripts::Levels
