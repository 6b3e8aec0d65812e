#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/common/Rect.h"

namespace Tools::Levelgen {

struct LevelEntry {
    std::string id;
    std::vector<Rect> frames;
};

// Writes the level list: a JSON array of {"id", "frames": [[x, y, w, h], ...]} in play order,
// one level per line so that a change to one level reads as a one-line diff.
Engine::Result<bool> WriteLevelList(const std::string& path, const std::vector<LevelEntry>& levels);

// Reads a level list written by WriteLevelList (or by hand); a missing file is an empty list.
Engine::Result<std::vector<LevelEntry>> ReadLevelList(const std::string& path);

}  // namespace Tools::Levelgen
