#pragma once

#include <functional>

#include "engine/ui/Color.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace Engine::UI {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollView;

// Making tweens on the current TweenRunner. With no current runner the call logs an error
// and returns an empty handle (nothing animates). Every tween eases out-quad unless told.
namespace Tweens {

// A value from its current value (read by `getter` when the tween starts) to `end`.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration);

// An empty sequence to Append/Join steps to.
Sequence NewSequence();
// Runs `callback` after `seconds` of tween time (linked to nothing).
Tween DelayedCall(float seconds, std::function<void()> callback);

// Shortcuts, each linked to the component's node.
Tween Scale(RectTransform& transform, Vector3 end, float duration);
Tween Scale(RectTransform& transform, float end, float duration);  // all three axes
Tween AnchorPos(RectTransform& transform, Vector2 end, float duration);
Tween LocalMove(RectTransform& transform, Vector3 end, float duration);
Tween Move(RectTransform& transform, Vector3 worldEnd, float duration);
Tween ColorTo(Graphic& graphic, Color end, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween NormalizedPos(ScrollView& scroll, Vector2 end, float duration);

}  // namespace Tweens

}  // namespace Engine::UI
