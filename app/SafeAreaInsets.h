#pragma once

// --safe-area L,T,R,B: a phone's notch and home bar on a desktop window.

#include <string_view>

#include "engine/core/Result.h"
#include "engine/sdl/Viewport.h"
#include "engine/ui/Rect.h"
#include "shell/scenes/LaunchOptions.h"

namespace App {

// "0,132,0,102" → left 0, top 132, right 0, bottom 102 (window pixels, each 0 or more).
Engine::Result<Core::Scenes::SafeAreaInsets> ParseSafeArea(std::string_view text);

// The part of `viewport` left clear by insets measured from the window's edges, in viewport
// pixels from its bottom-left: what the canvas calls its safe area. `pixelsPerPoint` turns
// window points into output pixels (2 on a high-density display). Insets that meet or cross
// leave an empty rectangle.
Engine::UI::Rect SafeAreaInViewport(const Core::Scenes::SafeAreaInsets& insets,
                                    const Engine::Sdl::Viewport& viewport, int outputWidth,
                                    int outputHeight, float pixelsPerPoint);

}  // namespace App
