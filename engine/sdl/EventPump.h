#pragma once

#include <string_view>

namespace Engine::Sdl {

class InputTranslator;

// Hands every pending SDL event to `translator`; returns how many there were.
int PumpEvents(InputTranslator& translator);

// Queues a press and release of the key named `name` (SDL's key names: "Escape", "AC Back",
// "Space", "F1"; "back" is accepted for Escape), as if it had been pressed. False when SDL
// knows no such key.
bool PushKey(std::string_view name);

}  // namespace Engine::Sdl
