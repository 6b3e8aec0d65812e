#pragma once

namespace Engine::UI {

// The device's screen orientation as the backend reports it.
enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,  // not known yet: what a fresh safe-area watcher starts from
};

}  // namespace Engine::UI
