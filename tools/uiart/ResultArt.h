#pragma once

#include <vector>

#include "tools/uiart/SpriteRecipe.h"

// The art of the windows that end a level: the win window's trophy and stars, the ribbon over
// a result panel, the lose window's empty hourglass and the no-lives window's broken heart.
namespace UiArt {

std::vector<SpriteRecipe> ResultSprites();

}  // namespace UiArt
