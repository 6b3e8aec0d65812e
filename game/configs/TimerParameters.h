#pragma once

#include <nlohmann/json.hpp>

namespace GameScripts::Configs {

// The countdown shared by every level.
struct TimerParameters {
    float LevelTimeLength = 0.0f;  // seconds on the clock when a level is created
    float TimePenalty = 0.0f;      // seconds taken off by each wrong tap

    friend bool operator==(const TimerParameters&, const TimerParameters&) = default;
};

// Read by member name; a missing member reads as 0. Anything but an object with numeric
// members throws (the config store then falls back to its default).
inline void from_json(const nlohmann::json& json, TimerParameters& parameters) {
    parameters.LevelTimeLength = json.value("level_time_length", 0.0f);
    parameters.TimePenalty = json.value("time_penalty", 0.0f);
}

inline void to_json(nlohmann::json& json, const TimerParameters& parameters) {
    json = {{"level_time_length", parameters.LevelTimeLength},
            {"time_penalty", parameters.TimePenalty}};
}

}  // namespace GameScripts::Configs
