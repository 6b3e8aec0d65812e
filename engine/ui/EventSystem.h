#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerInput.h"

namespace Engine::UI {

class Node;

// Turns pointer input into calls on the UI tree's components.
//
// On press the raycast finds the hit node; the press handler is the nearest node on it or its
// ancestors with a down, up or click callback, and it alone gets that pointer's release. The
// drag handler (nearest node with a begin-drag, drag or end-drag callback) is fixed at press
// time too. Once the pointer is further than DragThreshold() from its press position the drag
// handler gets begin-drag, then a drag on that same move and on every later move, and
// end-drag after the release. If the drag handler is not the press handler (a button inside a
// scroll view), the press handler gets its release when the drag begins, and no click follows.
// A click follows the release when no drag began and the pointer is over the press handler
// or one of its descendants. Every pointer is tracked on its own; several can be down at once.
class EventSystem {
public:
    explicit EventSystem(Node& root);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Feeds one pointer change; handlers run before it returns.
    void Process(const PointerInput& input);

    // The topmost node whose active, enabled graphic is a raycast target under the screen
    // point, honouring canvas groups that block no raycasts and enclosing masks; null if none.
    Node* Raycast(Vector2 screenPosition) const;

    // The live record of a pointer that is down; null when it is not.
    PointerEventData* Pointer(int pointerId);
    std::size_t PressedPointerCount() const;

    // Drag threshold: 10 pixels at 160 dpi, scaled by the display's density.
    void SetScreenDpi(float dpi);
    float DragThreshold() const { return _dragThreshold; }

    // Clears every reference to `node` and its subtree (called before they are deleted).
    void ForgetSubtree(const Node& node);
    // Releases every pressed pointer as cancelled: the up handlers see `cancelled` set, and no
    // click follows (app paused, focus lost, scene torn down). A Cancel input does the same for
    // one pointer.
    void CancelAll();

    const Camera& EventCamera() const { return _camera; }

private:
    PointerEventData& Acquire(int pointerId);
    void Down(PointerEventData& data);
    void Move(PointerEventData& data);
    void Up(PointerEventData& data, bool cancelled);
    void Scroll(const PointerInput& input);

    Node& _root;
    Camera _camera;
    float _dragThreshold = 10.0f;
    std::vector<std::unique_ptr<PointerEventData>> _pointers;  // records, reused after release
};

}  // namespace Engine::UI
