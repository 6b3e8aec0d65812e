#pragma once

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"

namespace Core {

// Relays the engine's frame and lifecycle callbacks as ordinary events, so that plain objects
// (the game session, the lives) can follow the frame loop. Only one relay may be alive at a
// time: a second one that wakes while the first lives marks itself destroyed and stays silent.
//
// Whatever drives the frames calls the callbacks below (the app loop, or a test driver);
// AttachTo does it for Update and LateUpdate from a FrameLoop's phases.
class MonoEventsBroadcaster {
public:
    // `applicationQuitting` is the app's process-wide "about to quit" notification; it must
    // outlive the relay.
    explicit MonoEventsBroadcaster(Engine::Event<>& applicationQuitting);
    ~MonoEventsBroadcaster();
    MonoEventsBroadcaster(const MonoEventsBroadcaster&) = delete;
    MonoEventsBroadcaster& operator=(const MonoEventsBroadcaster&) = delete;

    Engine::Event<bool> ApplicationPauseChanged;  // true: went to the background
    Engine::Event<bool> ApplicationFocusChanged;  // true: gained input focus
    Engine::Event<> ApplicationQuit;              // at quit or destruction, at most once
    Engine::Event<> OnUpdate;
    Engine::Event<> OnLateUpdate;
    Engine::Event<> OnFixedUpdate;

    // Engine callbacks. A relay that lost the one-instance rule, or was destroyed, ignores them.
    void Awake();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnDestroy();

    // Calls Update from the loop's Update phase and LateUpdate from its LateUpdate phase,
    // until Detach or destruction. The loop must outlive the attachment.
    void AttachTo(Engine::FrameLoop& loop);
    void Detach();

    // True when this relay won the one-instance rule.
    bool Created() const { return _created; }
    bool Destroyed() const { return _destroyed; }
    // The live relay, or null.
    static MonoEventsBroadcaster* Instance();

private:
    void Quit();
    bool Relaying() const { return _created && !_destroyed; }

    static MonoEventsBroadcaster* _monoEventsBroadcasterInstance;
    bool _quit = false;
    bool _created = false;
    bool _destroyed = false;
    Engine::Event<>& _applicationQuitting;
    Engine::Subscription _quitting;
    Engine::Subscriptions _loopPhases;  // the frame loop's, while attached
};

}  // namespace Core
