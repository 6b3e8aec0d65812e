/*
 * Copies the child's size at each call; later changes need another Play.
 */
#include "shell/ui/ObserveChildTransform.h"

#include "engine/ui/RectTransform.h"

namespace Core::UI {

void ObserveChildTransform::Play() {
    Transform().SetSize(_child.Size());
}

}  // namespace Core::UI
