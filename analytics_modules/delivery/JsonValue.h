#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "service_host/analytics/AnalyticsParameters.h"

namespace Quorvel::Modules::Delivery {

// An analytics value as JSON: numbers, texts and booleans as such, an enumeration by its
// member name, nothing (and a float that is not finite) as null.
nlohmann::ordered_json ToJson(const Foundation::Analytics::AnalyticsValue& value);
// Parameters as a JSON object, in their order of addition.
nlohmann::ordered_json ToJson(const Foundation::Analytics::AnalyticsParameters& parameters);

// Compact JSON text; text that is not valid UTF-8 is repaired, never thrown over.
std::string Dump(const nlohmann::ordered_json& value);

// The parsed answer of a service, or a discarded value when it is not JSON.
nlohmann::json ParseAnswer(const std::string& body);

}  // namespace Quorvel::Modules::Delivery
