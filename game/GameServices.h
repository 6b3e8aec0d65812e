#pragma once

#include <filesystem>
#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/IHaptics.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "service_host/analytics/IAnalytics.h"

namespace GameScripts {

// The engine and host services the game rules use, handed in by the composition root (and by
// tests, with fakes). Every reference must outlive the game session.
struct GameServices {
    Engine::IKeyValueStore& store;   // the player's save
    Engine::Resources& resources;    // level lists, pictures and clips by name
    Engine::IHaptics& haptics;       // vibration patterns
    const Engine::IClock& clock;     // UTC now, for lives recovery
    const Engine::Scheduler& frame;  // the current frame's delta time
    Quorvel::Foundation::Analytics::IAnalytics& analytics;  // AppHost::Analytics() in the app
    // Fetches a file the platform left out of the start-up download (a level's pictures, in a
    // page), then calls back on the main thread with whether it is there now. Unset (tests):
    // every file is there.
    std::function<void(const std::filesystem::path&, std::function<void(bool)>)> fetchFile = {};
};

}  // namespace GameScripts
