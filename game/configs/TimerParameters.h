#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Json.h"

namespace GameScripts::Configs {

// The countdown shared by every level.
struct TimerParameters {
    float LevelTimeLength = 0.0f;  // seconds on the clock when a level is created
    float TimePenalty = 0.0f;      // seconds taken off by each wrong tap

    friend bool operator==(const TimerParameters&, const TimerParameters&) = default;
};

// Read by member name; a missing member reads as 0. Anything but an object with numeric
// members in a float's range throws (the config store then falls back to its default), and so
// does a level time of 0 or less: every level would be lost on its first frame, a life each.
inline void from_json(const nlohmann::json& json, TimerParameters& parameters) {
    if (!json.is_object()) throw std::invalid_argument("timer parameters must be an object");
    const auto member = [&json](const char* name) {
        auto it = json.find(name);
        if (it == json.end()) return 0.0f;
        std::optional<float> seconds = Engine::Json::ToNumber<float>(*it);
        if (!seconds) throw std::invalid_argument(std::string(name) + " is not a float");
        return *seconds;
    };
    parameters.LevelTimeLength = member("level_time_length");
    parameters.TimePenalty = member("time_penalty");
    if (!(parameters.LevelTimeLength > 0.0f)) {
        throw std::invalid_argument("level_time_length must be more than 0 seconds");
    }
}

inline void to_json(nlohmann::json& json, const TimerParameters& parameters) {
    json = {{"level_time_length", parameters.LevelTimeLength},
            {"time_penalty", parameters.TimePenalty}};
}

}  // namespace GameScripts::Configs
