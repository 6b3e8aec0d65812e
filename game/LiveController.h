#pragma once

#include "engine/core/Event.h"
#include "game/GameServices.h"
#include "game/PlayerPreferences.h"
#include "game/UtcTimeText.h"
#include "game/configs/Configurations.h"
#include "shell/MonoEventsBroadcaster.h"

namespace GameScripts {

// The player's lives and the countdown to the next one that comes back. Lives come back one
// per RecoveryTime seconds of real time, also while the app is closed: the save keeps the
// moment recovery is measured from ("HealthLossTime"), and the count is recomputed from it at
// start and on every return from the background. Ticks every frame, whatever the game's pause
// conditions.
//
// A loss time in the future (the device clock was set back) counts as no time elapsed, and a
// RecoveryTime of 0 or less refills the lives at once.
class LiveController {
public:
    LiveController(PlayerPreferences& preferences, const Configs::Configurations& configurations,
                   Core::MonoEventsBroadcaster& eventsBroadcaster, const GameServices& services);
    ~LiveController();
    LiveController(const LiveController&) = delete;
    LiveController& operator=(const LiveController&) = delete;

    Engine::Event<int> LivesChanged;    // the new count
    Engine::Event<float> TimerChanged;  // the new countdown (also when unchanged)

    int Lives() const { return _lives; }
    // Seconds until the next life; meaningful only while not full.
    float Timer() const { return _timer; }
    bool IsFull() const;
    bool IsEmpty() const { return _lives == 0; }

    // One life is lost. Losing one from full starts the recovery clock.
    void HitHealth();
    // Adds lives with no cap; above the maximum the count counts as full.
    void AddHealth(int health);

private:
    void SetLives(int lives);
    void SetTimer(float timer);
    void Recover(DateTime lossTime);
    void OnUpdate();
    void OnApplicationPauseChanged(bool paused);
    // RecoveryTime, or nothing (and one log line) when it is not positive.
    std::optional<float> ValidRecoveryTime();

    PlayerPreferences& _preferences;
    const Configs::Configurations& _configurations;
    Core::MonoEventsBroadcaster& _eventsBroadcaster;
    float _timer = 0.0f;
    int _lives = 0;
    const GameServices& _services;
    Engine::Subscriptions _relayEvents;
    bool _reportedBadRecoveryTime = false;
};

}  // namespace GameScripts
