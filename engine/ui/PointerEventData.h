#pragma once

#include "engine/ui/Vector2.h"

namespace Engine::UI {

class Camera;
class Node;

// The event system's live record of one pointer (a finger, or the mouse as pointer -1).
// One record per pointer, owned by the event system and kept at the same address from press
// to release, so a handler may keep a pointer to it: its fields are always current. After the
// release the record may be reused for a later pointer; compare records by pointerId.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;       // current screen position in pixels (origin bottom-left)
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
    const Camera* pressEventCamera = nullptr;  // for screen-to-local conversions
    Node* objectUnderPointer = nullptr;  // the raycast hit now (refreshed on every move, and up)
    Node* pointerPress = nullptr;        // the node that got the press and will get the release
    Node* pointerDrag = nullptr;         // the node that takes drags for this pointer
    bool dragging = false;               // a drag began (the threshold was passed)
    bool eligibleForClick = false;       // the release may still become a click
    bool pressed = false;                // between down and up
    // The press ended without a release (focus lost, the app paused, a lost event): no click
    // follows, and a handler must not take it as a tap. Set before the up handler is called.
    bool cancelled = false;
    // Notches of a mouse wheel (up positive); only a scroll event carries them.
    float scrollDelta = 0;
};

}  // namespace Engine::UI
