#include "game/ui/LivesBar.h"

#include <cmath>
#include <cstdlib>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/LiveController.h"

namespace GameScripts::UI {

namespace {

// An integer as at least two digits, a minus sign in front ("05", "-05", "123").
void AppendTwoDigits(std::string& out, long value) {
    if (value < 0) out += '-';
    const unsigned long magnitude = static_cast<unsigned long>(std::labs(value));
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

}  // namespace

LivesBar::LivesBar(Engine::UI::Node& node, std::vector<Engine::UI::Image*> lives,
                   std::shared_ptr<Engine::Picture> enabledLive,
                   std::shared_ptr<Engine::Picture> disabledLive, Engine::UI::Text& timer,
                   float duration)
    : Component(node),
      _lives(std::move(lives)),
      _enabledLive(std::move(enabledLive)),
      _disabledLive(std::move(disabledLive)),
      _timer(timer),
      _duration(duration) {
    _timer.SetTicking(true);
}

void LivesBar::Initialize(LiveController& liveController) {
    // A kept lobby initializes its bar at every opening: follow one controller, once.
    _controllerEvents.Clear();
    _liveController = &liveController;
    _controllerEvents.On(liveController.TimerChanged, this, &LivesBar::UpdateTimer);
    _controllerEvents.On(liveController.LivesChanged, this, &LivesBar::UpdateLives);
    UpdateLives(liveController.Lives());
    if (liveController.IsFull()) {
        SetTimerAsFull();
    } else {
        UpdateTimer(liveController.Timer());
    }
}

void LivesBar::UpdateLives(int health) {
    for (std::size_t i = 0; i < _lives.size(); ++i) {
        _lives[i]->SetPicture(static_cast<int>(i) < health ? _enabledLive : _disabledLive);
    }
    if (!_liveController) return;
    // The last life just came back: the countdown must not linger on the label. A count
    // that drops below full (or to none) shows the countdown with its fitting prefix.
    if (_liveController->IsFull()) {
        SetTimerAsFull();
    } else {
        UpdateTimer(_liveController->Timer());
    }
}

void LivesBar::UpdateTimer(float time) {
    // While full the controller still reports its (stale) countdown: "Full lives" stays.
    if (_liveController && _liveController->IsFull()) return;
    StopPulse();
    const bool hasLife = !_liveController || !_liveController->IsEmpty();
    const Shown shown = ShownOf(time, hasLife);
    if (_shown == shown) return;
    _shown = shown;
    _text.clear();
    AppendTimerText(_text, time, hasLife);
    _timer.SetText(_text);
}

LivesBar::Shown LivesBar::ShownOf(float time, bool hasLife) {
    return {static_cast<long>(std::trunc(time / 60.0f)),
            static_cast<long>(std::trunc(std::fmod(time, 60.0f))), hasLife};
}

std::string LivesBar::TimerText(float time, bool hasLife) {
    std::string text;
    AppendTimerText(text, time, hasLife);
    return text;
}

void LivesBar::AppendTimerText(std::string& out, float time, bool hasLife) {
    const Shown shown = ShownOf(time, hasLife);
    out += hasLife ? NewLiveInText : NewLifeInText;
    AppendTwoDigits(out, shown.minutes);
    out += ':';
    AppendTwoDigits(out, shown.seconds);
}

void LivesBar::SetTimerAsFull() {
    _shown.reset();
    _timer.SetText(FullLivesText);
    // One pulse at a time: a repeated full state keeps the running one.
    if (!_pulse.IsActive()) LabelAnimation();
}

void LivesBar::LabelAnimation() {
    _pulse = Engine::UI::Tweens::Fade(_timer, PulseAlpha, _duration)
                 .SetLoops(-1, Engine::UI::LoopType::Yoyo);
}

void LivesBar::StopPulse() {
    if (!_pulse.IsActive()) return;
    _pulse.Kill();
    _pulse = {};
    _timer.SetAlpha(1.0f);
}

}  // namespace GameScripts::UI
