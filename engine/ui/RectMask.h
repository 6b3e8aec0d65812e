#pragma once

#include "engine/ui/Component.h"

namespace Engine::UI {

// Clips the node's subtree to the node's rect, for drawing and for hits: a point outside the
// rect hits nothing below it. Masks nest (the clip is the intersection).
class RectMask : public Component {
public:
    using Component::Component;
};

}  // namespace Engine::UI
