#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/levelcheck/LevelList.h"
#include "tools/levelcheck/PackCheck.h"

namespace Tools::Levelcheck {

// Writes one PNG with the pack's difficulty curve (each level's score in play order, with the
// pack's mean) on the left and the contact sheet of the same levels beside it.
Engine::Result<bool> WriteDifficultyPlot(const std::vector<LevelScore>& scores,
                                         const std::vector<LevelEntry>& levels,
                                         const std::string& imagesDir,
                                         const std::set<std::string>& faulty,
                                         const std::string& outPath);

// Writes, for every level, <level>.png: each frame with a border around it, from both pictures
// side by side (top left, bottom right), the frame outlined, one row per frame. Returns the
// number of files written.
Engine::Result<int> WriteDifferenceCrops(const std::vector<LevelEntry>& levels,
                                         const std::string& imagesDir, const std::string& outDir);

}  // namespace Tools::Levelcheck
