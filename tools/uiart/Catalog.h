#pragma once

#include <vector>

#include "tools/uiart/SpriteRecipe.h"

namespace UiArt {

// Every sprite of the interface, in the order sprites.json lists them.
std::vector<SpriteRecipe> SpriteCatalog();

}  // namespace UiArt
