/*
 * Turns raw pointer input into press, click, drag and scroll calls on the components under the
 * pointer. Process looks up the record of a pressed pointer by id and passes it to Down, Move or
 * Up, which share it from press to release: Down picks the nodes that will take the press and the
 * drag, Move starts and feeds the drag, and Up delivers the release, perhaps a click, and frees
 * the record for reuse. Scroll needs no press and uses a temporary record. Records hold plain Node
 * pointers, so ForgetSubtree has to be called before a remembered node is freed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectMask.h"

namespace Engine::UI {

namespace {

constexpr float ReferenceDpi = 160.0f;
constexpr float ReferenceDragThreshold = 10.0f;

template <class Handler>
bool HasHandler(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& c = node.ComponentAt(i);
        // Disabled components do not count, so a press on a disabled button can climb to a handler
        // further up.
        if (c.IsActiveAndEnabled() && dynamic_cast<const Handler*>(&c)) return true;
    }
    return false;
}

Node* FindPressHandler(Node* hit) {
    // The hit is often a graphic below the real handler, so the search climbs. It ends at the
    // nearest node with any of the three handlers: a node that takes just pointer-up still keeps
    // the click from an ancestor.
    for (Node* n = hit; n; n = n->Parent()) {
        if (HasHandler<IPointerDownHandler>(*n) || HasHandler<IPointerUpHandler>(*n) ||
            HasHandler<IPointerClickHandler>(*n)) {
            return n;
        }
    }
    return nullptr;
}

Node* FindDragHandler(Node* hit) {
    // Searched apart from the press handler because the two may differ, as with a button inside a
    // scrolling list.
    for (Node* n = hit; n; n = n->Parent()) {
        if (HasHandler<IBeginDragHandler>(*n) || HasHandler<IDragHandler>(*n) ||
            HasHandler<IEndDragHandler>(*n)) {
            return n;
        }
    }
    return nullptr;
}

// Calls `call` on every active, enabled component of `node` that takes `Handler`. The list
// is gathered first, so a handler may add components or children while the others run.
template <class Handler, class Call>
void Send(Node* node, PointerEventData& data, Call call) {
    // A null target is normal: nothing under the pointer took the press, or ForgetSubtree has
    // cleared the node.
    if (!node) return;
    // Up to eight handlers are called, in component order. The gathered pointers outlast a handler
    // that destroys the node, since removal waits for the end of the frame; a component disabled
    // by an earlier handler still gets this call.
    Handler* handlers[8];
    std::size_t count = 0;
    for (std::size_t i = 0; i < node->ComponentCount() && count < std::size(handlers); ++i) {
        Component& c = node->ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(&c)) handlers[count++] = h;
    }
    for (std::size_t i = 0; i < count; ++i) call(*handlers[i], data);
}

bool BlocksNoRaycasts(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* group = dynamic_cast<const CanvasGroup*>(&node.ComponentAt(i));
        // Enabled is enough here, because HitTest has already turned back at an inactive node.
        if (group && group->Enabled() && !group->BlocksRaycasts()) return true;
    }
    return false;
}

bool HasMask(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& c = node.ComponentAt(i);
        if (c.Enabled() && dynamic_cast<const RectMask*>(&c)) return true;
    }
    return false;
}

bool IsHitTarget(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* graphic = dynamic_cast<const Graphic*>(&node.ComponentAt(i));
        // One enabled raycast-target graphic is enough. A node without one is never the hit
        // itself, though its children can be.
        if (graphic && graphic->Enabled() && graphic->RaycastTarget()) return true;
    }
    return false;
}

// Topmost first: later siblings and children lie above their parent. The walk carries the
// parent's rect and world matrix down, so no node climbs the tree.
Node* HitTest(Node& node, Vector2 point, const Rect& parentRect, const Matrix4x4& parentToWorld) {
    // Either condition drops the whole subtree, so the pointer falls through to whatever lies
    // beneath it.
    if (!node.ActiveSelf() || BlocksNoRaycasts(node)) return nullptr;
    const RectTransform& t = node.Transform();
    const Rect local = t.GetRect(parentRect);
    const Matrix4x4 toWorld = parentToWorld * t.LocalToParentMatrix(parentRect);
    bool invertible = false;
    const Matrix4x4 toLocal = toWorld.Inverse(&invertible);
    // A node scaled to zero has no inverse matrix and counts as not containing the point. The test
    // is done in the node's own space, so rotation and scale need no special case.
    const bool inside = invertible && local.Contains(toLocal.MultiplyPoint3x4(Vector3{point}).XY());
    // Without a mask the walk goes on even when the point is outside, since children may stick out
    // of their parent and still be hit.
    if (!inside && HasMask(node)) return nullptr;
    // The index is tested before it is decremented, so three children are visited as 2, 1, 0, and
    // with none the unsigned index never wraps inside the loop.
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (Node* hit = HitTest(node.Child(i), point, local, toWorld)) return hit;
    }
    if (inside && IsHitTarget(node)) return &node;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(Node& root) : _root(root) {}

EventSystem::~EventSystem() = default;

Node* EventSystem::Raycast(Vector2 screenPosition) const {
    // The root may itself sit under a parent, whose rect and matrix then start the walk; a root
    // without a parent starts from an empty rect and the identity.
    const RectTransform* parent = _root.Transform().Parent();
    return HitTest(_root, screenPosition, parent ? parent->GetRect() : Rect{},
                   parent ? parent->LocalToWorldMatrix() : Matrix4x4::Identity());
}

void EventSystem::SetScreenDpi(float dpi) {
    // Keeps the threshold at about the same physical distance on every screen: 10 pixels at 160
    // dpi, 20 at 320. A dpi of zero or less falls back to 10 pixels.
    _dragThreshold = dpi > 0 ? ReferenceDragThreshold * dpi / ReferenceDpi : ReferenceDragThreshold;
}

PointerEventData* EventSystem::Pointer(int pointerId) {
    for (auto& p : _pointers) {
        // Released records keep their old id, so the pressed flag has to be checked too.
        if (p->pressed && p->pointerId == pointerId) return p.get();
    }
    return nullptr;
}

std::size_t EventSystem::PressedPointerCount() const {
    return static_cast<std::size_t>(std::count_if(_pointers.begin(), _pointers.end(),
                                                  [](const auto& p) { return p->pressed; }));
}

PointerEventData& EventSystem::Acquire(int pointerId) {
    if (PointerEventData* live = Pointer(pointerId)) return *live;
    for (auto& p : _pointers) {
        // Reusing released records keeps the list no longer than the largest number of pointers
        // held at once.
        if (!p->pressed) {
            *p = PointerEventData{};
            p->pointerId = pointerId;
            return *p;
        }
    }
    // Each record is its own allocation, so references to other records, perhaps in use by a
    // running handler, stay valid when the vector grows.
    auto& record = _pointers.emplace_back(std::make_unique<PointerEventData>());
    record->pointerId = pointerId;
    return *record;
}

void EventSystem::Process(const PointerInput& input) {
    PointerEventData* live = Pointer(input.pointerId);
    switch (input.type) {
        case PointerInput::Type::Down: {
            if (live) {
                // A press we never saw released (a lost event): finish it first.
                live->delta = input.position - live->position;
                live->position = input.position;
                // Ending it as cancelled sends pointer-up, and end-drag if a drag was on, but no
                // click. The record is then free for Acquire below.
                Up(*live, true);
            }
            PointerEventData& data = Acquire(input.pointerId);
            data.position = input.position;
            Down(data);
            break;
        }
        case PointerInput::Type::Move:
            if (!live) return;  // hover: nothing takes it
            // The delta has to be taken before the position is overwritten, or it would be zero.
            live->delta = input.position - live->position;
            live->position = input.position;
            Move(*live);
            break;
        case PointerInput::Type::Scroll:
            Scroll(input);
            break;
        case PointerInput::Type::Up:
        case PointerInput::Type::Cancel:
            // A release without a live press is ignored, for example one that arrives after
            // CancelAll.
            if (!live) return;
            live->delta = input.position - live->position;
            live->position = input.position;
            Up(*live, input.type == PointerInput::Type::Cancel);
            break;
    }
}

void EventSystem::Down(PointerEventData& data) {
    data.pressed = true;
    data.delta = {0, 0};
    data.pressPosition = data.position;
    data.pressEventCamera = &_camera;
    data.dragging = false;
    data.eligibleForClick = true;
    data.cancelled = false;
    // The press and drag nodes are chosen once, here, and kept wherever the pointer goes; later
    // raycasts update just the object under it.
    data.objectUnderPointer = Raycast(data.position);
    data.pointerPress = FindPressHandler(data.objectUnderPointer);
    data.pointerDrag = FindDragHandler(data.objectUnderPointer);
    Send<IPointerDownHandler>(
        data.pointerPress, data,
        [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
}

void EventSystem::Move(PointerEventData& data) {
    data.objectUnderPointer = Raycast(data.position);
    // The distance is measured from where the press began, so slow movement adds up, and it must
    // exceed the threshold: exactly 10 pixels at 160 dpi is not yet a drag. Without a drag handler
    // the press stays eligible for a click however far it moves.
    if (data.pointerDrag && !data.dragging &&
        Vector2::Distance(data.position, data.pressPosition) > _dragThreshold) {
        data.dragging = true;
        data.eligibleForClick = false;
        Send<IBeginDragHandler>(
            data.pointerDrag, data,
            [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        // When another node takes over the drag, the pressed one gets its pointer-up now, so a
        // button does not stay pressed while its list scrolls. Clearing pointerPress keeps Up from
        // sending it again. A node that handles both keeps its press until the release.
        if (data.pointerPress && data.pointerPress != data.pointerDrag) {
            Node* press = data.pointerPress;
            data.pointerPress = nullptr;
            Send<IPointerUpHandler>(
                press, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        }
    }
    // Not an else: the move that starts a drag sends begin-drag and then the first drag call.
    if (data.dragging) {
        Send<IDragHandler>(data.pointerDrag, data,
                           [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
    }
}

void EventSystem::Scroll(const PointerInput& input) {
    // This record is not in the pointer list, so ForgetSubtree does not reach it; returning right
    // after the Send means no node is followed once a handler has run.
    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.pressPosition = input.position;
    data.pressEventCamera = &_camera;
    data.scrollDelta = input.scroll;
    data.objectUnderPointer = Raycast(input.position);
    for (Node* n = data.objectUnderPointer; n; n = n->Parent()) {
        if (!HasHandler<IScrollHandler>(*n)) continue;
        Send<IScrollHandler>(n, data,
                             [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
        return;
    }
}

void EventSystem::Up(PointerEventData& data, bool cancelled) {
    data.cancelled = cancelled;
    if (cancelled) data.eligibleForClick = false;
    data.objectUnderPointer = Raycast(data.position);
    Node* press = data.pointerPress;
    Send<IPointerUpHandler>(press, data,
                            [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The up handler may have destroyed things; ForgetSubtree clears what is gone.
    press = data.pointerPress;
    // A click needs a release over the pressed node's subtree: letting go over a button's label
    // counts, letting go beside the button gives just the pointer-up. It is sent after pointer-up,
    // so a handler sees the release first.
    if (!cancelled && press && data.eligibleForClick && !data.dragging && data.objectUnderPointer &&
        data.objectUnderPointer->IsDescendantOf(*press)) {
        Send<IPointerClickHandler>(
            press, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    // Sent for a cancelled drag too, so each begun drag gets its end while its node remains;
    // handlers can tell the cases apart by the cancelled flag.
    if (data.dragging) {
        Send<IEndDragHandler>(data.pointerDrag, data,
                              [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    // Cleared last, so handlers above still see the state of the press, and a new press that comes
    // in during those calls cannot take this record.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::ForgetSubtree(const Node& node) {
    // Released records are checked too, because objectUnderPointer is kept after a release. The
    // subtree must still exist here, since IsDescendantOf is called on the remembered nodes. A
    // press that loses its nodes stays live, but sends them nothing more.
    for (auto& p : _pointers) {
        if (p->objectUnderPointer && p->objectUnderPointer->IsDescendantOf(node)) {
            p->objectUnderPointer = nullptr;
        }
        if (p->pointerPress && p->pointerPress->IsDescendantOf(node)) p->pointerPress = nullptr;
        if (p->pointerDrag && p->pointerDrag->IsDescendantOf(node)) p->pointerDrag = nullptr;
    }
}

void EventSystem::CancelAll() {
    for (auto& p : _pointers) {
        // Each live press ends at its last known position, with pointer-up and any end-drag but no
        // click.
        if (p->pressed) Up(*p, true);
    }
}

}  // namespace Engine::UI
