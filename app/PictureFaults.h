#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {
class Picture;
}

namespace App {

// The pictures the renderer could not decode or upload, and why, read from the error line it
// logs once for each: its picture cache keeps a failed picture's state to itself. The game
// asks through SceneContext::pictureFault. Main thread only (the cache logs from there).
class PictureFaults {
public:
    // Reads the lines logged since the last call; the app calls it once a frame, so that the
    // capture never holds more than a frame's lines.
    void Collect();
    // Why `picture` cannot be shown, once the renderer has said so.
    std::optional<std::string> Of(const Engine::Picture& picture);

    // The file and the reason in one of the renderer's failure lines, or nothing.
    static std::optional<std::pair<std::string, std::string>> Parse(std::string_view line);

private:
    Engine::Log::Capture _capture;
    std::unordered_map<std::string, std::string> _faults;  // by file path
};

}  // namespace App
