#pragma once

#include <functional>

#include "app/AppEvents.h"
#include "app/AppOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/IHaptics.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"

namespace App {

// Everything a scene may use, owned by the app for the whole process (they outlive every
// scene and survive a scene reload). Handed to IScene::Build.
struct AppContext {
    Engine::UI::Canvas& canvas;  // the scene builds its nodes under canvas.Root()
    Engine::Resources& resources;
    Engine::IKeyValueStore& store;  // the player's save
    const Engine::IClock& clock;
    Engine::Scheduler& scheduler;
    Engine::FrameLoop& frameLoop;
    Engine::IAudioSource& effects;  // one channel: a new clip cuts the old one
    Engine::IAudioSource& music;
    Engine::IHaptics& haptics;
    Engine::Random& random;
    const AppOptions& options;
    AppEvents& events;
    // Decodes a picture on the worker thread now, so that its first draw does not wait.
    std::function<void(const Engine::Picture&)> prefetchPicture;
    // Tears the scene down and builds it again at the end of this frame.
    std::function<void()> requestReload;
    // Ends the run at the end of this frame.
    std::function<void()> requestQuit;
};

}  // namespace App
