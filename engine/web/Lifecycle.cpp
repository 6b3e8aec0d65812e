// The page's lifecycle in the game's terms: the page hidden and shown again are the app going
// to the background and coming back, the browser's back gesture is the back key, and leaving
// the game is the page's to do (spotdiff-lifecycle.js holds the page's side).

#include <SDL.h>
#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/Platform.h"

// clang-format off
EM_JS(void, spotdiff_page_leave_requested, (), {
    if (Module["onLeaveRequested"]) Module["onLeaveRequested"]();
});
// clang-format on

namespace Engine::Sdl {

namespace {

std::function<void()>& LifecyclePump() {
    static std::function<void()> pump;
    return pump;
}

void PushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
}

void PushAppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

}  // namespace

void SetLifecyclePump(std::function<void()> pump) {
    LifecyclePump() = std::move(pump);
}

bool EndRunOnPlayersRequest() {
    spotdiff_page_leave_requested();
    return false;
}

}  // namespace Engine::Sdl

// The page calls this when it is hidden (1) or shows again (0), from the browser's event, on
// the main thread and between frames.
extern "C" EMSCRIPTEN_KEEPALIVE void spotdiff_page_hidden(int hidden) {
    using namespace Engine::Sdl;
    if (hidden) {
        Engine::Log::Info("The page is hidden: the game pauses");
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    } else {
        Engine::Log::Info("The page shows again: the game resumes");
        PushAppEvent(SDL_APP_DIDENTERFOREGROUND);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    if (LifecyclePump()) LifecyclePump()();
}

// The page calls this for the browser's back gesture or button: the game's back key, taken in
// with the next frame's input.
extern "C" EMSCRIPTEN_KEEPALIVE void spotdiff_page_back() {
    Engine::Log::Info("The browser's back: the back key");
    Engine::Sdl::PushKey("AC Back");
}
