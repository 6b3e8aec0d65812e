#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"

struct SDL_Window;

namespace Engine::Sdl {

struct WindowOptions {
    std::string title = "Spot the Difference";
    int width = 540;  // window points; the game keeps its 9:16 picture letterboxed inside
    int height = 960;
    bool fullscreen = false;  // the desktop's resolution, borderless
};

// The game's one window: resizable, never smaller than a quarter of the default.
class Window {
public:
    static Result<std::unique_ptr<Window>> Create(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window.get(); }
    std::uint32_t Id() const;
    // The size in window points (mouse coordinates); the renderer's output may have more pixels.
    int Width() const;
    int Height() const;
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

private:
    struct Deleter {
        void operator()(SDL_Window* window) const;
    };
    explicit Window(SDL_Window* window) : _window(window) {}

    std::unique_ptr<SDL_Window, Deleter> _window;
};

}  // namespace Engine::Sdl
