/*
 * Requests a level's pictures one by one without waiting in between, and joins the answers into a
 * single result.
 */
#include "game/levels/LevelFiles.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace GameScripts::Levels {

LevelFiles::LevelFiles(FetchFile fetch) : _fetch(std::move(fetch)) {}

void LevelFiles::Fetch(const Level::Pictures& pictures, std::function<void(bool)> done) {
    std::vector<std::filesystem::path> paths;
    for (const auto& picture : pictures) {
        if (picture) paths.push_back(picture->Path());
    }
    // With nothing to fetch, `done` runs before Fetch returns.
    if (!_fetch || paths.empty()) {
        if (done) done(true);
        return;
    }
    // The answers come in any order, some at once: the last one calls `done`.
    struct Join {
        std::size_t left;
        bool allHere = true;
        std::function<void(bool)> done;
    };
    // The full count is set before the first request, since an answer may arrive inside `_fetch`
    // itself. The callbacks share ownership, which keeps the join alive until the last answer.
    auto join = std::make_shared<Join>(Join{paths.size(), true, std::move(done)});
    const std::weak_ptr<int> alive = _alive;
    for (const std::filesystem::path& path : paths) {
        _fetch(path, [join, alive, path](bool here) {
            if (!here)
                Engine::Log::Warning("Level pictures: {} could not be fetched", path.string());
            join->allHere = join->allHere && here;
            // The decrement comes first, so each answer is counted even when the rest of the test
            // ends the call.
            if (--join->left > 0 || alive.expired() || !join->done) return;
            join->done(join->allHere);
        });
    }
}

}  // namespace GameScripts::Levels
