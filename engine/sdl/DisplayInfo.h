#pragma once

namespace Engine::Sdl {

class Window;

// What the UI layer needs to know about the screen the window is on.
struct DisplayInfo {
    float dpi = 160;       // pixels per inch; 160 where the display does not say
    bool portrait = true;  // the window is taller than wide
};

DisplayInfo QueryDisplay(const Window& window);

}  // namespace Engine::Sdl
