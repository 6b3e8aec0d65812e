#pragma once

#include <cstdint>

#include "engine/core/Result.h"
#include "tools/levelgen/LevelPictures.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {

// The theme and mood of the level with the given number (1-based): the themes take turns, and
// each round through them changes the time of day.
Theme ThemeOfLevel(int number);
Mood MoodOfLevel(int number);
// Which of its theme's backdrop layouts the level uses: a new one in each round.
int LayoutOfLevel(int number);
// The difficulty (0..1) the level's differences aim at: a little higher in each round, so that
// every theme has easy and hard levels to spread along the pack's ramp.
double TargetDifficulty(int number);

// Draws an illustrated level from a seed: a scene of the level's theme as the top picture and a
// copy with five differences of varied kinds as the bottom one. The same number and seed always
// give the same pictures.
Engine::Result<LevelPictures> MakeSceneLevel(int number, std::uint64_t seed);

}  // namespace Tools::Levelgen
