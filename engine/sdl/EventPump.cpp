#include "engine/sdl/EventPump.h"

#include <SDL.h>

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

}  // namespace Engine::Sdl
