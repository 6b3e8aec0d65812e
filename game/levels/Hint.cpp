#include "game/levels/Hint.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/levels/LevelView.h"

namespace GameScripts::Levels {

namespace Tweens = Engine::UI::Tweens;

Hint::Hint(Engine::UI::Node& node, LevelView& levelView, Engine::UI::Image& frame,
           float duration)
    : Component(node), _levelView(levelView), _frame(frame), _duration(duration) {}

void Hint::OnEnable() {
    if (!_listening) {
        _levelView.DifferentClicked.Add(this, &Hint::Hide);
        _listening = true;
    }
    // Every showing starts from nothing, even if the last one was cut short.
    _fade.Kill();
    _grow.Kill();
    _frame.SetColor(Engine::UI::Color::Clear());
    _fade = Tweens::Fade(_frame, 1.0f, _duration);
    _frame.Transform().SetLocalScale({0, 0, 0});
    _grow = Tweens::Scale(_frame.Transform(), 1.0f, _duration).SetEase(Engine::UI::Ease::OutBack);
}

void Hint::OnDisable() {
    // Hidden by the picture rather than by a find: stop listening all the same, so the next
    // showing does not listen twice.
    if (_listening) {
        _levelView.DifferentClicked.Remove(this, &Hint::Hide);
        _listening = false;
    }
}

void Hint::Hide() {
    if (_listening) {
        _levelView.DifferentClicked.Remove(this, &Hint::Hide);
        _listening = false;
    }
    GetNode().SetActive(false);
}

}  // namespace GameScripts::Levels
