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

    // The board has five marker pairs and a level is won by a find per frame, so a playable
    // level lists exactly this many frames.
    static constexpr std::size_t FrameCount = 5;

    std::string Id;
    std::vector<Frame> Frames;

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;

    // An id names resource paths, so it may only hold letters, digits, '_' and '-'.
    static bool IsValidId(std::string_view id);
};

// Strict: throws std::invalid_argument naming the fault when "id" or "frames" is missing or
// malformed (a frame is four integers, x and y from 0, width and height from 1), or when the
// id is not a valid one. Whether the frames fit the pictures is the catalogue's check.
void from_json(const nlohmann::json& json, LevelConfig& config);
void to_json(nlohmann::json& json, const LevelConfig& config);

}  // namespace GameScripts::Configs
