#pragma once

#include <cstdint>

#include "engine/core/Result.h"
#include "tools/common/Canvas.h"
#include "tools/levelgen/LevelPictures.h"

namespace Tools::Levelgen {

// Makes a level from a picture a content maker brings: the picture, cropped to the level shape
// and scaled to the level size, is the top; the bottom gets five local edits of varied kinds
// (a patch recoloured, erased by filling it from its surroundings, mirrored, zoomed, a patch
// cloned from elsewhere, a small drawn object added). Fails when the picture is too plain for
// five fair differences.
Engine::Result<LevelPictures> MakePhotoLevel(const Canvas& picture, std::uint64_t seed);

}  // namespace Tools::Levelgen
