#pragma once

#include <cstdint>

#include "engine/core/Result.h"
#include "tools/levelgen/LevelPictures.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {

// Draws an illustrated level from a seed: a scene of the theme its plan names (LevelPlan.h) as
// the top picture and a copy with five differences of varied kinds as the bottom one, as near
// the plan's difficulty as a few tries come. The same number and seed always give the same
// pictures, whatever else is drawn with them.
Engine::Result<LevelPictures> MakeSceneLevel(int number, std::uint64_t seed);

}  // namespace Tools::Levelgen
