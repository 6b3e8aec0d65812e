#pragma once

// Shared by the UI layer's tests.

#include "engine/ui/Node.h"
#include "engine/ui/Rect.h"

namespace Engine::UI::Testing {

// A child of `parent` covering `rect`, given in the parent's rect from its bottom-left corner
// (anchors and pivot at the bottom-left).
inline Node& AddBox(Node& parent, const char* name, Rect rect) {
    Node& n = parent.AddChild(name);
    RectTransform& t = n.Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition(rect.Min());
    t.SetSizeDelta(rect.Size());
    return n;
}

}  // namespace Engine::UI::Testing
