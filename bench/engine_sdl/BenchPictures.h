#pragma once

// Level-sized pictures for the benchmarks, written once into a scratch folder.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Resources.h"

namespace Engine::Sdl::Bench {

inline constexpr int LevelPictureWidth = 1928;
inline constexpr int LevelPictureHeight = 1066;

// `count` distinct opaque PNGs of the level picture size in `dir` (reused when present), with
// a picture's worth of detail so that they compress and decode like real art.
std::vector<std::shared_ptr<Picture>> MakeLevelPictures(const std::filesystem::path& dir,
                                                        int count);
// A small sprite with a translucent rounded border, for nine-sliced buttons.
std::shared_ptr<Picture> MakeSprite(const std::filesystem::path& dir);

}  // namespace Engine::Sdl::Bench
