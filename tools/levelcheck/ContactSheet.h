#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/common/Canvas.h"
#include "tools/levelcheck/LevelList.h"

namespace Tools::Levelcheck {

// Writes one PNG showing every level of the list: top and bottom side by side, small, with
// every frame outlined, and the level's id above them (in red for the levels in `faulty`).
// Missing pictures are drawn as grey boxes, so the sheet can be made for a broken pack too.
Canvas DrawContactSheet(const std::vector<LevelEntry>& levels, const std::string& imagesDir,
                        const std::set<std::string>& faulty);
Engine::Result<bool> WriteContactSheet(const std::vector<LevelEntry>& levels,
                                       const std::string& imagesDir,
                                       const std::set<std::string>& faulty,
                                       const std::string& outPath);

}  // namespace Tools::Levelcheck
