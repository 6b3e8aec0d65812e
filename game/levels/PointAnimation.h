#pragma once

// Moves its node back and forth between where it rests and a target point, for ever (a hand
// that points at something, a bobbing arrow). Starts whenever the node becomes active.

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vector3.h"

namespace GameScripts::Levels {

class PointAnimation final : public Engine::UI::Component {
public:
    // `finish`'s local position is the far end of the move; `duration` is one way, seconds.
    PointAnimation(Engine::UI::Node& node, Engine::UI::RectTransform& finish, float duration);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::UI::RectTransform& _finish;
    float _duration;
    Engine::UI::Vector3 _rest;
    bool _restKnown = false;
    Engine::UI::Tween _tween;
};

}  // namespace GameScripts::Levels
