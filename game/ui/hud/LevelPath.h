#pragma once

// The level path on the game screen: one mark per difference and a bar under them. The mark of
// the next difference to find is lit, found ones fade in their tick, and the bar moves a step
// per find.

#include <vector>

#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Image;
class ProgressBar;
}  // namespace Engine::UI

namespace GameScripts::UI::HUD {

class LevelPath final : public Engine::UI::Component {
public:
    // One mark: the empty mark, the highlight of the next difference and the found tick.
    struct Indicator {
        Engine::UI::Image* PlaceholderImg = nullptr;
        Engine::UI::Image* CurrentImg = nullptr;
        Engine::UI::Image* CompletedImg = nullptr;

        void ResetIndicator();
        void SetAsCurrent();
        void SetAsCompleted();

        // The running fade-in of the tick.
        Engine::UI::Tween completedTween;
    };

    static constexpr float CompletedFadeSeconds = 0.2f;

    LevelPath(Engine::UI::Node& node, std::vector<Indicator> points,
              Engine::UI::ProgressBar& progress);

    // Every mark empty, the first one lit, the bar at 0.
    void ResetPath();
    // `count` differences are found: the next mark is lit (its earlier highlights stay), the
    // last found one fades in its tick and the bar stands at count / (marks - 1), at most 1.
    void FoundDifferent(int count);

    const std::vector<Indicator>& Points() const { return _points; }
    Engine::UI::ProgressBar& Progress() const { return _progress; }

protected:
    void Start() override;

private:
    std::vector<Indicator> _points;
    Engine::UI::ProgressBar& _progress;
};

}  // namespace GameScripts::UI::HUD
