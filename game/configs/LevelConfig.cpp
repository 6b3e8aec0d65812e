/*
 * Converts one level between its JSON form and LevelConfig. from_json checks the object, then the
 * id, then the frames in order, and throws at the first fault with a message naming it. The result
 * is written to the config after the last check, so a refused level leaves the caller's object as
 * it was. to_json writes the same two members without checking them.
 */
#include "game/configs/LevelConfig.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace GameScripts::Configs {
namespace {

// The library keeps unsigned and signed integers apart, so each is compared in its own 64-bit type
// before anything is narrowed. 3000000000 is refused instead of wrapping to a negative int, and
// 4.0 is refused because it is stored as a float.
bool FitsInt(const nlohmann::json& v) {
    constexpr std::int64_t min = std::numeric_limits<int>::min();
    constexpr std::int64_t max = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= min && n <= max;
}

}  // namespace

bool LevelConfig::IsValidId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

void from_json(const nlohmann::json& json, LevelConfig& config) {
    if (!json.is_object()) throw std::invalid_argument("a level must be a JSON object");

    auto id = json.find("id");
    if (id == json.end() || !id->is_string()) {
        throw std::invalid_argument("the level has no \"id\" string");
    }
    const auto& idText = id->get_ref<const std::string&>();
    if (!LevelConfig::IsValidId(idText)) {
        throw std::invalid_argument("the id \"" + idText +
                                    "\" may only hold letters, digits, '_' and '-'");
    }

    auto frames = json.find("frames");
    if (frames == json.end() || !frames->is_array()) {
        throw std::invalid_argument("level \"" + idText + "\" has no \"frames\" list");
    }
    std::vector<LevelConfig::Frame> parsed;
    parsed.reserve(frames->size());
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const nlohmann::json& frame = (*frames)[i];
        // The size is tested before the loop indexes the array, and ok stops the loop at the first
        // bad value.
        bool ok = frame.is_array() && frame.size() == 4;
        LevelConfig::Frame values{};
        for (std::size_t k = 0; ok && k < 4; ++k) {
            const nlohmann::json& v = frame[k];
            ok = FitsInt(v);
            if (ok) values[k] = v.get<int>();
        }
        if (!ok) {
            throw std::invalid_argument("level \"" + idText + "\": frame " + std::to_string(i) +
                                        " is not a list of four integers");
        }
        // A frame [0, 0, 1, 1] passes; [10, 20, 0, 5] is refused for its zero width.
        if (values[0] < 0 || values[1] < 0 || values[2] <= 0 || values[3] <= 0) {
            throw std::invalid_argument(
                "level \"" + idText + "\": frame " + std::to_string(i) + " " + frame.dump() +
                " does not lie inside the picture (x and y from 0, width and height from 1)");
        }
        parsed.push_back(values);
    }
    config.Id = idText;
    config.Frames = std::move(parsed);
}

void to_json(nlohmann::json& json, const LevelConfig& config) {
    json = {{"id", config.Id}, {"frames", config.Frames}};
}

}  // namespace GameScripts::Configs
