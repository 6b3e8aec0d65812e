#include "game/levels/Hint.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/levels/LevelView.h"

namespace GameScripts::Levels {

namespace Tweens = Engine::UI::Tweens;

Hint::Hint(Engine::UI::Node& node, LevelView& levelView, Engine::UI::Image& frame, float duration)
    : Component(node), _levelView(levelView), _frame(frame), _duration(duration) {}

void Hint::OnEnable() {
    // Until the next find, or until the hint is hidden another way (by the picture).
    WhileEnabled().On(_levelView.DifferentClicked, this, &Hint::Hide);
    // Every showing starts from nothing, even if the last one was cut short.
    _fade.Kill();
    _grow.Kill();
    _frame.SetColor(Engine::UI::Color::Clear());
    _fade = Tweens::Fade(_frame, 1.0f, _duration);
    _frame.Transform().SetLocalScale({0, 0, 0});
    _grow = Tweens::Scale(_frame.Transform(), 1.0f, _duration).SetEase(Engine::UI::Ease::OutBack);
}

void Hint::Hide() {
    WhileEnabled().Clear();
    GetNode().SetActive(false);
}

}  // namespace GameScripts::Levels
