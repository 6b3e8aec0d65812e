#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "analytics_modules/delivery/Record.h"
#include "service_host/analytics/AnalyticsParameters.h"

namespace Quorvel::Modules::Delivery {

// An analytics value as JSON: numbers, texts and booleans as such, an enumeration by its
// member name, nothing (and a float that is not finite) as null.
nlohmann::ordered_json ToJson(const Foundation::Analytics::AnalyticsValue& value);
// The parameters a record holds next (RecordWriter::Parameters) as a JSON object, in their
// order of addition.
nlohmann::ordered_json ReadJsonObject(RecordReader& record);

// Milliseconds since 1970 (UTC) now, to the kernel's tick (1 to 4 ms): an event's time.
std::int64_t UnixMillisecondsNow();

}  // namespace Quorvel::Modules::Delivery

namespace Quorvel::Modules::Delivery {
// Compact JSON text; text that is not valid UTF-8 is repaired, never thrown over.
std::string Dump(const nlohmann::ordered_json& value);
}  // namespace Quorvel::Modules::Delivery
