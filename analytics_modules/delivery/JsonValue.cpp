#include "analytics_modules/delivery/JsonValue.h"

#include <time.h>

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

nlohmann::ordered_json ReadJsonObject(RecordReader& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    record.Parameters([&](std::string_view name, const AnalyticsValue& value) {
        object[std::string(name)] = ToJson(value);
    });
    return object;
}

std::int64_t UnixMillisecondsNow() {
#if defined(CLOCK_REALTIME_COARSE)
    // The kernel's last tick: a few nanoseconds instead of tens for a precise reading, which
    // three clients would take for every event. It is behind by one tick (1 to 4 ms) at most.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) {
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
#endif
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
