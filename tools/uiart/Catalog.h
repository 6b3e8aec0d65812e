#pragma once

#include <vector>

#include "tools/uiart/SpriteSpec.h"

namespace UiArt {

// Every sprite of the interface, in the order sprites.json lists them.
std::vector<SpriteSpec> SpriteCatalog();

}  // namespace UiArt
