#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace App {

// The app's process-wide notifications, raised by the backend before the frame's input phase
// and kept across scene reloads. A scene that subscribes unsubscribes in its Teardown().
struct AppEvents {
    Engine::Event<bool> PauseChanged;            // true: the app went to the background
    Engine::Event<bool> FocusChanged;            // true: input focus gained
    Engine::Event<> ApplicationQuitting;         // once, before the scene is torn down at exit
    Engine::Event<> Back;                        // Escape, or the Android back key
    Engine::Event<std::string_view> KeyPressed;  // any other key, by SDL's key name
};

}  // namespace App
