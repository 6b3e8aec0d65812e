/*
 * Builds tweens for the usual UI values and hands them to the current runner. The component
 * shortcuts wrap a getter and a setter in To, which makes a typed core, and then link it to the
 * component's node. Start registers the core at once, so a tween plays without anyone keeping the
 * handle, and settings chained onto the returned handle must be made before the runner's next
 * Update.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenCore.h"
#include "engine/ui/TweenRunner.h"

namespace Engine::UI::Tweens {

namespace {

template <class Core>
std::shared_ptr<Core> Start(std::shared_ptr<Core> core) {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) {
        Log::Error(
            "No current tween runner: create an Engine::UI::TweenRunner, attach it to "
            "the frame loop and make it current with ScopedTweenRunner.");
        return nullptr;
    }
    runner->Add(core);
    return core;
}

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    return Tween(Start(std::move(core)));
}

// The shortcuts capture their component by reference, so the link is what stops the setter from
// being called once the node is deleted. A later SetLink on the handle replaces it.
Tween Linked(Tween tween, const Node& node) {
    tween.SetLink(node);
    return tween;
}

}  // namespace

// To adds no link: whatever the getter and setter refer to must outlive the tween unless the
// caller sets one.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    return Make<float>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration) {
    return Make<Color>(std::move(getter), std::move(setter), end, duration);
}

Sequence NewSequence() {
    // An empty sequence has duration 0 and ends in its first Update, so steps must be added before
    // then.
    return Sequence(Start(std::make_shared<SequenceCore>()));
}

Tween DelayedCall(float seconds, std::function<void()> callback) {
    auto core = std::make_shared<CallbackCore>();
    // The wait is a delay with no duration after it: 0.5 seconds at 0.2 per frame gives 0.2, 0.4,
    // then 0.6 clamped to 0.5, where the callback runs.
    core->delay = std::max(0.0f, seconds);
    core->onComplete.push_back(std::move(callback));
    return Tween(Start(std::move(core)));
}

Tween Scale(RectTransform& t, Vector3 end, float duration) {
    return Linked(
        To([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end, duration),
        t.GetNode());
}

Tween Scale(RectTransform& t, float end, float duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}

Tween AnchorPos(RectTransform& t, Vector2 end, float duration) {
    return Linked(To([&t] { return t.AnchoredPosition(); },
                     [&t](Vector2 v) { t.SetAnchoredPosition(v); }, end, duration),
                  t.GetNode());
}

Tween LocalMove(RectTransform& t, Vector3 end, float duration) {
    return Linked(To([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
                     end, duration),
                  t.GetNode());
}

Tween Move(RectTransform& t, Vector3 worldEnd, float duration) {
    return Linked(To([&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, worldEnd,
                     duration),
                  t.GetNode());
}

// Writes the whole colour, alpha included; run together with Fade on one graphic, both set the
// alpha and the later one in the runner's list wins.
Tween ColorTo(Graphic& g, Color end, float duration) {
    return Linked(
        To([&g] { return g.GetColor(); }, [&g](Color c) { g.SetColor(c); }, end, duration),
        g.GetNode());
}

Tween Fade(Graphic& g, float alpha, float duration) {
    return Linked(
        To([&g] { return g.GetColor().a; }, [&g](float a) { g.SetAlpha(a); }, alpha, duration),
        g.GetNode());
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Linked(To([&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); },
                     alpha, duration),
                  group.GetNode());
}

// The end may lie outside 0..1, as SetNormalizedPosition does not clamp, and each update that
// moves the content raises ValueChanged.
Tween NormalizedPos(ScrollView& scroll, Vector2 end, float duration) {
    return Linked(To([&scroll] { return scroll.NormalizedPosition(); },
                     [&scroll](Vector2 v) { scroll.SetNormalizedPosition(v); }, end, duration),
                  scroll.GetNode());
}

}  // namespace Engine::UI::Tweens
