/*
 * Reads the window's display density and orientation, keeping the default dpi when SDL gives no
 * positive value.
 */
#include "engine/sdl/DisplayInfo.h"

#include <SDL.h>

#include "engine/sdl/Window.h"

namespace Engine::Sdl {

DisplayInfo QueryDisplay(const Window& window) {
    DisplayInfo info;
    const int display = SDL_GetWindowDisplayIndex(window.Handle());
    float dpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        info.dpi = dpi;
    }
    // A square window counts as portrait.
    info.portrait = window.Height() >= window.Width();
    return info;
}

}  // namespace Engine::Sdl
