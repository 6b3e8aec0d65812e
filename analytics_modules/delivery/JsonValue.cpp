/*
 * Turns analytics values and parameters into JSON, and wraps the library's writing and parsing so
 * that bad text does not throw. The overload for parameters converts each value through the one
 * for single values.
 */
#include "analytics_modules/delivery/JsonValue.h"

#include <cmath>

namespace Quorvel::Modules::Delivery {

using Foundation::Analytics::AnalyticsValue;

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                if (!std::isfinite(v)) return nullptr;
                return v;
            } else if constexpr (std::is_same_v<T, AnalyticsValue::EnumValue>) {
                return std::string(v.name);
            } else {
                return v;
            }
        },
        value.Value());
}

nlohmann::ordered_json ToJson(const Foundation::Analytics::AnalyticsParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A name that occurs twice keeps its first place and takes the later value.
    for (const auto& [name, value] : parameters) object[name] = ToJson(value);
    return object;
}

std::string Dump(const nlohmann::ordered_json& value) {
    // The indent of -1 keeps the text on one line, which the one-request-per-line file relies on.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::json ParseAnswer(const std::string& body) {
    // With exceptions off, callers have to test is_discarded() before using the result.
    return nlohmann::json::parse(body, nullptr, false);
}

}  // namespace Quorvel::Modules::Delivery
