#include "shell/MonoEventsBroadcaster.h"

#include "engine/core/Log.h"

namespace Core {

MonoEventsBroadcaster* MonoEventsBroadcaster::_monoEventsBroadcasterInstance = nullptr;

MonoEventsBroadcaster::MonoEventsBroadcaster(Engine::Event<>& applicationQuitting)
    : _applicationQuitting(applicationQuitting) {}

MonoEventsBroadcaster::~MonoEventsBroadcaster() {
    // The loop's handlers capture this, so they must be gone before the object is.
    Detach();
    OnDestroy();
    // After an explicit OnDestroy a newer relay may hold the slot, so only its own pointer is
    // cleared.
    if (_monoEventsBroadcasterInstance == this) _monoEventsBroadcasterInstance = nullptr;
}

MonoEventsBroadcaster* MonoEventsBroadcaster::Instance() {
    MonoEventsBroadcaster* instance = _monoEventsBroadcasterInstance;
    return (instance != nullptr && !instance->_destroyed) ? instance : nullptr;
}

void MonoEventsBroadcaster::Awake() {
    if (_created || _destroyed) return;
    if (Instance() != nullptr) {
        Engine::Log::Warning(
            "MonoEventsBroadcaster: a relay is already alive; this duplicate removes itself. "
            "Keep a single relay in the main scene.");
        _destroyed = true;
        Detach();
        return;
    }
    _created = true;
    _monoEventsBroadcasterInstance = this;
    _quitting = _applicationQuitting.Subscribe(this, &MonoEventsBroadcaster::Quit);
}

void MonoEventsBroadcaster::Update() {
    if (Relaying()) OnUpdate.Raise();
}

void MonoEventsBroadcaster::LateUpdate() {
    if (Relaying()) OnLateUpdate.Raise();
}

void MonoEventsBroadcaster::FixedUpdate() {
    if (Relaying()) OnFixedUpdate.Raise();
}

void MonoEventsBroadcaster::OnApplicationFocus(bool hasFocus) {
    if (Relaying()) ApplicationFocusChanged.Raise(hasFocus);
}

void MonoEventsBroadcaster::OnApplicationPause(bool paused) {
    if (Relaying()) ApplicationPauseChanged.Raise(paused);
}

void MonoEventsBroadcaster::OnDestroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (!_created) return;
    _quitting.Reset();
    Quit();
}

void MonoEventsBroadcaster::Quit() {
    if (_quit) return;
    // Set before raising, so a handler that calls OnDestroy does not raise quit again.
    _quit = true;
    ApplicationQuit.Raise();
}

void MonoEventsBroadcaster::AttachTo(Engine::FrameLoop& loop) {
    Detach();
    _loopPhases.On(loop.Update, [this](float) { Update(); });
    _loopPhases.On(loop.LateUpdate, [this](float) { LateUpdate(); });
}

void MonoEventsBroadcaster::Detach() {
    _loopPhases.Clear();
}

}  // namespace Core
