#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace GameScripts::Configs {

// One level of the catalogue: its id (which names its pictures) and one frame per difference.
struct LevelConfig {
    // x, y, width, height in pixels of the picture, from its top-left corner, y downwards.
    using Frame = std::array<int, 4>;

    std::string Id;
    std::vector<Frame> Frames;

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;

    // An id names resource paths, so it may only hold letters, digits, '_' and '-'.
    static bool IsValidId(std::string_view id);
};

// Strict: throws std::invalid_argument naming the fault when "id" or "frames" is missing or
// malformed, or when the id is not a valid one.
void from_json(const nlohmann::json& json, LevelConfig& config);
void to_json(nlohmann::json& json, const LevelConfig& config);

}  // namespace GameScripts::Configs
