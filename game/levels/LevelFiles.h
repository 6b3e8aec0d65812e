#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "game/levels/Level.h"

namespace GameScripts::Levels {

// Fetches a level's pictures ahead of its play where the platform left them out of the
// start-up download (a page's levels come from the network), so that a level never waits on
// it once the lobby or the win window has had time to fetch it.
class LevelFiles {
public:
    // Fetches one file unless it is there already, then calls back with whether it is now
    // (GameServices::fetchFile). Empty: every file is on disk.
    using FetchFile =
        std::function<void(const std::filesystem::path& path, std::function<void(bool)> done)>;

    explicit LevelFiles(FetchFile fetch);

    // Asks for the files of `pictures` (a missing picture has none); `done`, when given, is
    // called once with whether all of them are there: at once when they were, later when one
    // had to come from the network. Never called once this object is gone. A file that failed
    // is asked for again next time (the network may be back).
    void Fetch(const Level::Pictures& pictures, std::function<void(bool)> done = {});

private:
    FetchFile _fetch;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // what the callbacks check
};

}  // namespace GameScripts::Levels
