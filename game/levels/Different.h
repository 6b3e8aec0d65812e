#pragma once

// The tappable marker of one difference on one picture: an invisible hit area sized from the
// level's frame, with a border that grows in when the difference is found and pulses when the
// level is won.
//
// Markers sit inside a picture's content, anchored at its top-left corner with their pivot at
// their own top-left, so an anchored position (x, -y) puts the marker x right of and y below
// the picture's top-left corner. The marker's own node is the hit target; the border and its
// images take no hits, so the picture can tell a marker from what is drawn on it.

#include <memory>

#include "engine/core/Resources.h"
#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Image;
}

namespace GameScripts::Levels {

class Different final : public Engine::UI::Component {
public:
    using Vector2 = Engine::UI::Vector2;

    // `framePanel` is the border (animated by scale); `frameImage` its main graphic, which
    // shows `startColor` while playing and `endColor` once the level is won; `outFrameImage`
    // and `shineImage` are the glow and the shine flashed as the border appears. `duration`
    // is the base animation time in seconds.
    Different(Engine::UI::Node& node, Engine::UI::Node& framePanel, Engine::UI::Image& frameImage,
              Engine::UI::Image& outFrameImage, Engine::UI::Image& shineImage,
              std::shared_ptr<Engine::Picture> endColor,
              std::shared_ptr<Engine::Picture> startColor, float duration);

    // Places and sizes the marker (content units) and hides its border.
    void Initialize(Vector2 position, float width, float height);
    // Shows or hides the border, and replays its appearance either way.
    void SetActiveBorder(bool isActiveBorder);
    // The won look: the border jumps to full size, takes the won picture and pulses once.
    void Win();
    // The marker's centre in its anchor's frame (where the hint highlight goes).
    Vector2 Center() const;

    Engine::UI::Node& FramePanel() const { return _framePanel; }
    Engine::UI::Image& FrameImage() const { return _frameImage; }
    Engine::UI::Image& OutFrameImage() const { return _outFrameImage; }
    Engine::UI::Image& ShineImage() const { return _shineImage; }
    float Duration() const { return _duration; }

private:
    Engine::UI::Node& _framePanel;
    Engine::UI::Image& _frameImage;
    Engine::UI::Image& _outFrameImage;
    Engine::UI::Image& _shineImage;
    std::shared_ptr<Engine::Picture> _endColor;
    std::shared_ptr<Engine::Picture> _startColor;
    float _duration;
    Engine::UI::Tween _tween;
    Engine::UI::Sequence _outFrameFlash;  // the glow's flash in and out
    Engine::UI::Sequence _shineFlash;
};

}  // namespace GameScripts::Levels
