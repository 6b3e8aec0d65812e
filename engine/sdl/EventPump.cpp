/*
 * Drains SDL's queue into the translator, and feeds that same queue with made-up keys and text,
 * which therefore take the path of real input at the next pump.
 */
#include "engine/sdl/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/sdl/InputTranslator.h"

namespace Engine::Sdl {

int PumpEvents(InputTranslator& translator) {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        translator.Translate(event);
        ++count;
    }
    return count;
}

bool PushKey(std::string_view name) {
    const std::string key(name);
    SDL_Keycode code =
        SDL_strcasecmp(key.c_str(), "back") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) return false;
    SDL_Event event{};
    // The zeroed event has `repeat` at 0, so the translator does not drop it as a held key.
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    return true;
}

void SetTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void PushText(std::string_view text) {
    // A text event carries at most 31 bytes; longer text goes as several, cut between
    // characters.
    constexpr std::size_t Capacity = sizeof(SDL_TextInputEvent::text) - 1;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), Capacity);
        // Steps back while the next piece would begin with a UTF-8 continuation byte. For 40 bytes
        // of two-byte characters, 31 would split one, so 30 are sent, then 10.
        while (size < text.size() && size > 0 &&
               (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
            --size;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies no terminator; the zeroed event supplies it.
        text.copy(event.text.text, size);
        SDL_PushEvent(&event);
        text.remove_prefix(size);
    }
}

}  // namespace Engine::Sdl
