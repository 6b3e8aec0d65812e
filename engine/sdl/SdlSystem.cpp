#include "engine/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>

#include "engine/core/Log.h"

namespace Engine::Sdl {

namespace {

std::atomic<bool> g_started{false};

}  // namespace

SdlSystem::StartResult SdlSystem::Start(VideoMode mode) {
    StartResult result;
    if (g_started.exchange(true)) {
        result.failure = Failure::Other;
        result.message = "SDL is already started in this process; keep one SdlSystem alive";
        return result;
    }

    if (mode == VideoMode::Headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // Touches arrive as fingers and the mouse as the mouse; neither is synthesized from the other,
    // so a tap on a phone is one pointer, not two.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        result.failure = mode == VideoMode::Display ? Failure::NoDisplay : Failure::Other;
        result.message = SDL_GetError();
        g_started = false;
        return result;
    }

    // Without a display SDL falls back to its offscreen driver by itself; for a player that
    // is a window nobody can see. Only an explicit SDL_VIDEODRIVER may ask for that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if (mode == VideoMode::Display && (chosen == "offscreen" || chosen == "dummy") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        g_started = false;
        result.failure = Failure::NoDisplay;
        result.message = "no video device; SDL could only offer its '" + chosen + "' driver";
        return result;
    }

    std::unique_ptr<SdlSystem> system(new SdlSystem(mode));
    system->_image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!system->_image) Log::Warning("SDL_image could not start PNG support: {}", IMG_GetError());
    if (TTF_Init() == 0) {
        system->_ttf = true;
    } else {
        Log::Warning("SDL_ttf could not start, text will not be drawn: {}", TTF_GetError());
    }
    Log::Info("SDL {}.{}.{} started with the '{}' video driver", SDL_MAJOR_VERSION,
              SDL_MINOR_VERSION, SDL_PATCHLEVEL, system->VideoDriver());
    result.system = std::move(system);
    return result;
}

SdlSystem::~SdlSystem() {
    if (_ttf) TTF_Quit();
    if (_image) IMG_Quit();
    SDL_Quit();
    g_started = false;
}

std::filesystem::path SdlSystem::BasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

std::filesystem::path SdlSystem::PrefPath(const std::string& organization, const std::string& app) {
    char* path = SDL_GetPrefPath(organization.c_str(), app.c_str());
    if (!path) return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

std::string SdlSystem::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace Engine::Sdl
