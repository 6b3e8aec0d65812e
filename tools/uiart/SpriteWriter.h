#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/uiart/Canvas.h"
#include "tools/uiart/SpriteRecipe.h"

namespace UiArt {

// The densities every sprite is drawn at; 1x is the size on the 1080 x 1920 reference canvas.
inline constexpr int kDensities[] = {1, 2};

// "button.png" at 1x, "button@2x.png" at 2x.
std::string SpriteFileName(const std::string& name, int density);

// Draws one sprite at a density.
Canvas RenderSprite(const SpriteRecipe& sprite, int density);

// The sprite list the game reads to size and slice its panels: sizes and borders in 1x pixels.
nlohmann::json SpriteListJson(const std::vector<SpriteRecipe>& sprites);

// Writes every sprite at every density and sprites.json into `folder` (created if missing);
// returns an empty string on success, else what went wrong.
std::string WriteSprites(const std::vector<SpriteRecipe>& sprites,
                         const std::filesystem::path& folder);

}  // namespace UiArt
