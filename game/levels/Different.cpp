#include "game/levels/Different.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

namespace GameScripts::Levels {

namespace Tweens = Engine::UI::Tweens;
using Engine::UI::Color;

namespace {
// Flashes a graphic in to `peak` and back out to transparent white, each half `half` long.
Engine::UI::Sequence Flash(Engine::UI::Image& image, Color peak, float half) {
    Engine::UI::Sequence flash = Tweens::NewSequence();
    flash.Append(Tweens::ColorTo(image, peak, half))
        .Append(Tweens::ColorTo(image, Color::Clear(), half))
        .SetLink(image.GetNode());
    return flash;
}
}  // namespace

Different::Different(Engine::UI::Node& node, Engine::UI::Node& framePanel,
                     Engine::UI::Image& frameImage, Engine::UI::Image& outFrameImage,
                     Engine::UI::Image& shineImage, std::shared_ptr<Engine::Picture> endColor,
                     std::shared_ptr<Engine::Picture> startColor, float duration)
    : Component(node),
      _framePanel(framePanel),
      _frameImage(frameImage),
      _outFrameImage(outFrameImage),
      _shineImage(shineImage),
      _endColor(std::move(endColor)),
      _startColor(std::move(startColor)),
      _duration(duration) {}

void Different::Initialize(Vector2 position, float width, float height) {
    SetActiveBorder(false);
    _frameImage.SetPicture(_startColor);
    Transform().SetSizeDelta({width, height});
    Transform().SetAnchoredPosition(position);
}

void Different::SetActiveBorder(bool isActiveBorder) {
    _framePanel.SetActive(isActiveBorder);

    // A border that is replayed before its last appearance ended starts over, its glow and
    // shine with it, rather than two animations fighting over one scale or colour.
    _tween.Kill();
    _outFrameFlash.Kill();
    _shineFlash.Kill();
    _framePanel.Transform().SetLocalScale({0, 0, 0});
    _tween = Tweens::Scale(_framePanel.Transform(), 1.0f, _duration / 2);

    _outFrameFlash = Flash(_outFrameImage, Color::White(), _duration / 2);
    _shineFlash = Flash(_shineImage, Color::White().WithAlpha(0.7f), _duration / 2);
}

void Different::Win() {
    _tween.Complete();
    _frameImage.SetPicture(_endColor);
    _tween = Tweens::Scale(_framePanel.Transform(), 1.1f, _duration)
                 .SetLoops(2, Engine::UI::LoopType::Yoyo);
}

Engine::UI::Vector2 Different::Center() const {
    return Transform().AnchoredPosition() + Transform().GetRect().Center();
}

}  // namespace GameScripts::Levels
