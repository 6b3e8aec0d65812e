#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine::Sdl {

enum class VideoMode {
    Display,   // a real window on the machine's display
    Headless,  // SDL's dummy video driver; everything renders offscreen in software
};

// The process-wide SDL libraries (SDL, SDL2_image, SDL2_ttf), started in order and shut down in
// reverse when this object goes. Exactly one may live at a time; everything else of the
// backend needs it alive.
class SdlSystem {
public:
    enum class Failure { None, NoDisplay, Other };

    struct StartResult {
        std::unique_ptr<SdlSystem> system;  // null on failure
        Failure failure = Failure::None;
        std::string message;  // what failed, for the player or the log
    };

    static StartResult Start(VideoMode mode);

    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // The folder the executable is in; empty when SDL cannot tell. Needs no started SDL.
    static std::filesystem::path BasePath();
    // The per-user folder for this app's saves (created when missing); empty when there is
    // none. Needs no started SDL.
    static std::filesystem::path PrefPath(const std::string& organization, const std::string& app);

    VideoMode Mode() const { return _mode; }
    // The video driver SDL picked ("x11", "wayland", "dummy", ...).
    std::string VideoDriver() const;

private:
    explicit SdlSystem(VideoMode mode) : _mode(mode) {}

    VideoMode _mode;
    bool _image = false;
    bool _ttf = false;
};

}  // namespace Engine::Sdl
