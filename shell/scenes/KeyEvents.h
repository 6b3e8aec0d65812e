#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace Core::Scenes {

// Key presses, raised by the app at the start of the frame's input phase. They live for the
// whole process; a scene that subscribes unsubscribes in its Teardown().
struct KeyEvents {
    Engine::Event<> Back;                        // Escape, or the Android back key
    Engine::Event<std::string_view> KeyPressed;  // any other key, by SDL's key name ("H", "F1")
};

}  // namespace Core::Scenes
