#include "game/levels/PointAnimation.h"

#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

namespace GameScripts::Levels {

PointAnimation::PointAnimation(Engine::UI::Node& node, Engine::UI::RectTransform& finish,
                               float duration)
    : Component(node), _finish(finish), _duration(duration) {}

void PointAnimation::OnEnable() {
    if (!_restKnown) {
        _rest = Transform().LocalPosition();
        _restKnown = true;
    }
    Transform().SetLocalPosition(_rest);
    _tween = Engine::UI::Tweens::LocalMove(Transform(), _finish.LocalPosition(), _duration)
                 .SetLoops(-1, Engine::UI::LoopType::Yoyo);
}

void PointAnimation::OnDisable() {
    // Shown again later, it starts from its resting place rather than running two loops.
    _tween.Kill();
}

}  // namespace GameScripts::Levels
