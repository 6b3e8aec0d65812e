/*
 * Keeps the count of lives and the countdown to the next one in step with the save. The saved
 * count is loaded at construction, then caught up with the real time passed since the saved loss
 * time, and this catch-up runs again when the app leaves a pause. In between, each frame's delta
 * time runs the countdown down while lives are missing.
 */
#include "game/LiveController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace GameScripts {

LiveController::LiveController(PlayerPreferences& preferences,
                               const Configs::Configurations& configurations,
                               Core::MonoEventsBroadcaster& eventsBroadcaster,
                               const GameServices& services)
    : _preferences(preferences),
      _configurations(configurations),
      _eventsBroadcaster(eventsBroadcaster),
      _services(services) {
    _relayEvents.On(_eventsBroadcaster.ApplicationPauseChanged, this,
                    &LiveController::OnApplicationPauseChanged);
    _relayEvents.On(_eventsBroadcaster.OnUpdate, this, &LiveController::OnUpdate);
    // Must come before Recover, which tests this count for fullness and adds the recovered lives
    // to it.
    SetLives(_preferences.Lives());
    Recover(_preferences.HealthLossTime());
}

LiveController::~LiveController() = default;

bool LiveController::IsFull() const {
    return _lives >= _configurations.MaxHealth();
}

// An unchanged count writes nothing and raises nothing. A new one is stored before the event goes
// out.
void LiveController::SetLives(int lives) {
    if (lives == _lives) return;
    _lives = lives;
    _preferences.SetLives(lives);
    LivesChanged.Raise(lives);
}

void LiveController::SetTimer(float timer) {
    _timer = timer;
    TimerChanged.Raise(timer);
}

std::optional<float> LiveController::ValidRecoveryTime() {
    const float recoveryTime = _configurations.RecoveryTime();
    if (recoveryTime > 0.0f) return recoveryTime;
    if (!_reportedBadRecoveryTime) {
        _reportedBadRecoveryTime = true;
        Engine::Log::Error(
            "RemoteConfig: \"health_restore_time\" is {} but must be a positive number of "
            "seconds; lives refill at once",
            recoveryTime);
    }
    return std::nullopt;
}

void LiveController::Recover(DateTime lossTime) {
    if (IsFull()) return;
    const int maxHealth = _configurations.MaxHealth();
    const std::optional<float> recoveryTime = ValidRecoveryTime();
    if (!recoveryTime) {
        SetLives(maxHealth);
        return;
    }
    const float r = *recoveryTime;
    // A loss time ahead of now means the clock was moved back: no time has passed.
    const double elapsed = std::max(0.0, SecondsBetween(lossTime, _services.clock.UtcNow()));
    if (elapsed > r) {
        // Whole periods passed: with r = 1800 and 4000 seconds elapsed, k is 2. It stays a double
        // until it is checked against the maximum, because a missing loss time reads as year 1 and
        // a short period could then give a k too large for an int.
        const double k = std::floor(static_cast<float>(elapsed) / r);
        if (static_cast<double>(_lives) + k > static_cast<double>(maxHealth)) {
            SetLives(maxHealth);
            return;
        }
        const int comeBack = static_cast<int>(k);
        const auto step = _preferences.BeginStep();
        SetLives(_lives + comeBack);
        _preferences.SetHealthLossTime(_services.clock.UtcNow());
        // What is left of the period under way: 1800 * 3 - 4000 = 1400 seconds.
        SetTimer(r * static_cast<float>(comeBack + 1) - static_cast<float>(elapsed));
    } else {
        // An elapsed time of exactly r also lands here and gives a timer of 0, so the next
        // OnUpdate brings the life back.
        SetTimer(r - static_cast<float>(elapsed));
    }
}

void LiveController::OnUpdate() {
    if (IsFull()) return;
    const std::optional<float> recoveryTime = ValidRecoveryTime();
    if (!recoveryTime) {
        SetLives(_configurations.MaxHealth());
        return;
    }
    const float t = _timer - _services.frame.DeltaTime();
    if (t > 0.0f) {
        SetTimer(t);
        return;
    }
    {
        const auto step = _preferences.BeginStep();
        SetLives(_lives + 1);
        _preferences.SetHealthLossTime(_services.clock.UtcNow());
    }
    if (_lives >= _configurations.MaxHealth()) return;
    // The overshoot carries into the next period: with 0.01 left and a frame of 0.03, t is -0.02
    // and the new countdown is 1799.98 for a period of 1800.
    SetTimer(t + *recoveryTime);
}

void LiveController::OnApplicationPauseChanged(bool paused) {
    if (paused) return;
    Recover(_preferences.HealthLossTime());
}

void LiveController::HitHealth() {
    // The loss time and the count together: a crash between them would keep the life.
    const auto step = _preferences.BeginStep();
    // Tested before the life is taken, so that a further loss during a running countdown does not
    // restart it.
    if (IsFull()) {
        _preferences.SetHealthLossTime(_services.clock.UtcNow());
        SetTimer(std::max(_configurations.RecoveryTime(), 0.0f));
    }
    // Never below 0: a count of -1 would reach the save and the lives bar.
    SetLives(std::max(_lives - 1, 0));
}

void LiveController::AddHealth(int health) {
    SetLives(_lives + health);
}

}  // namespace GameScripts
