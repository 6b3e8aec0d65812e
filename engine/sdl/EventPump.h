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

// Turns typed-text events on or off (on a phone: shows or hides the on-screen keyboard).
void SetTextInput(bool on);

// Queues typed text, as if it had been typed while text input is on.
void PushText(std::string_view text);

}  // namespace Engine::Sdl
