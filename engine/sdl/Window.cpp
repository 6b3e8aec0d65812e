/*
 * Creates, owns and queries an SDL window. Create() checks the requested size, settles flags and
 * placement, and wraps the raw handle so that destroying the object destroys the SDL window. The
 * other methods ask SDL through that handle at each call, so no size or mode is stored here that
 * could go stale. A failed creation comes back as a Result; a failed fullscreen switch is only
 * logged.
 */
#include "engine/sdl/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine::Sdl {

void Window::Deleter::operator()(SDL_Window* window) const {
    if (window) SDL_DestroyWindow(window);
}

Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        return Result<std::unique_ptr<Window>>::Failure(
            fmt::format("Window size {}x{} is not usable; give a width and height above zero",
                        options.width, options.height));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.width, height = options.height;
    SDL_DisplayMode desktop{};
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: with no window manager to resize it, a
        // fullscreen window would otherwise keep its windowed size.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            // When no usable desktop mode is found, the centred position and the windowed size
            // stay, still with the fullscreen flag.
            x = y = 0;
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window) {
        return Result<std::unique_ptr<Window>>::Failure(
            fmt::format("The window could not be created: {}", SDL_GetError()));
    }
    SDL_SetWindowMinimumSize(window, 135, 240);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() = default;

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(_window.get());
}

int Window::Width() const {
    int w = 0;
    SDL_GetWindowSize(_window.get(), &w, nullptr);
    return w;
}

int Window::Height() const {
    int h = 0;
    SDL_GetWindowSize(_window.get(), nullptr, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        Log::Warning("Switching fullscreen {} failed: {}", fullscreen ? "on" : "off",
                     SDL_GetError());
    }
}

bool Window::IsFullscreen() const {
    // SDL's desktop flag contains the plain fullscreen bit as well, so this is true in either
    // fullscreen mode.
    return (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace Engine::Sdl
