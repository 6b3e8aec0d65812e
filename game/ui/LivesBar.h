#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace GameScripts {
class LiveController;
}

namespace GameScripts::UI {

// The lobby's lives: one icon per life (full or empty) and a label with the countdown to the
// next life, or "Full lives" with a slow pulse once every life is back.
class LivesBar final : public Engine::UI::Component {
public:
    static constexpr std::string_view FullLivesText = "Full lives";
    static constexpr std::string_view NewLiveInText = "new live in ";  // at least one life left
    static constexpr std::string_view NewLifeInText = "new life in ";  // none left
    // The lowest alpha of the "Full lives" pulse.
    static constexpr float PulseAlpha = 0.8f;

    LivesBar(Engine::UI::Node& node, std::vector<Engine::UI::Image*> lives,
             std::shared_ptr<Engine::Picture> enabledLive,
             std::shared_ptr<Engine::Picture> disabledLive, Engine::UI::Text& timer,
             float duration);

    // Follows `liveController` from now on (a later call replaces the earlier controller)
    // and shows its state at once.
    void Initialize(LiveController& liveController);
    void UpdateLives(int health);
    void UpdateTimer(float time);
    void SetTimerAsFull();
    // Starts the label's pulse (down to PulseAlpha over Duration and back, endlessly).
    void LabelAnimation();

    // The countdown label for `time` seconds left: the prefix, then minutes and seconds
    // (each truncated toward zero, at least two digits).
    static std::string TimerText(float time, bool hasLife);

    float Duration() const { return _duration; }
    const Engine::UI::Text& TimerLabel() const { return _timer; }
    bool Pulsing() const { return _pulse.IsActive(); }

private:
    void StopPulse();
    // What the countdown label shows: its prefix and its whole minutes and seconds.
    struct Shown {
        long minutes = 0, seconds = 0;
        bool hasLife = false;
        bool operator==(const Shown&) const = default;
    };
    static Shown ShownOf(float time, bool hasLife);
    // TimerText() appended to `out`: a buffer kept across seconds makes a tick allocate nothing.
    static void AppendTimerText(std::string& out, float time, bool hasLife);

    std::vector<Engine::UI::Image*> _lives;
    std::shared_ptr<Engine::Picture> _enabledLive;
    std::shared_ptr<Engine::Picture> _disabledLive;
    Engine::UI::Text& _timer;
    float _duration;
    LiveController* _liveController = nullptr;
    Engine::Subscriptions _controllerEvents;  // the controller of the latest Initialize
    Engine::UI::Tween _pulse;
    // The countdown on the label now, if it shows one: the label is made again only when it
    // changes, once a second, not every frame the controller reports.
    std::optional<Shown> _shown;
    std::string _text;  // the countdown's text, rebuilt in place
};

}  // namespace GameScripts::UI
