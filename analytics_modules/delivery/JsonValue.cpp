#include "analytics_modules/delivery/JsonValue.h"

#include <chrono>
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

nlohmann::ordered_json ToJsonObject(const Foundation::Analytics::AnalyticsParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) object[name] = ToJson(value);
    return object;
}

std::int64_t UnixMillisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Quorvel::Modules::Delivery

namespace Quorvel::Modules::Delivery {
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace Quorvel::Modules::Delivery
