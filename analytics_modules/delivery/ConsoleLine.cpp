#include "analytics_modules/delivery/ConsoleLine.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "analytics_modules/delivery/JsonValue.h"

namespace Quorvel::Modules::Delivery {

namespace {

// Names of fields that hold a secret, compared without case, "_" and "-": the services' own
// ("api_key", "access_token") and the settings' ("apiKey", "devKey", "clientToken").
bool HoldsSecret(std::string_view name) {
    std::string plain;
    for (const char c : name) {
        if (c == '_' || c == '-') continue;
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    constexpr std::array<std::string_view, 4> Endings = {"key", "token", "secret", "password"};
    return std::any_of(Endings.begin(), Endings.end(),
                       [&](std::string_view ending) { return plain.ends_with(ending); });
}

void Mask(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto& [name, field] : value.items()) {
            if (HoldsSecret(name) && field.is_string()) {
                field = KeyTail(field.get<std::string>());
            } else {
                Mask(field);
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) Mask(item);
    }
}

}  // namespace

std::string KeyTail(std::string_view secret) {
    if (secret.empty()) return "(none)";
    // A short secret would show whole, or nearly: only that there is one.
    if (secret.size() <= 8) return "...";
    return "..." + std::string(secret.substr(secret.size() - 4));
}

std::string ShowableBody(std::string_view body) {
    nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) return "(a body that is not JSON, not shown)";
    Mask(parsed);
    return Dump(parsed);
}

}  // namespace Quorvel::Modules::Delivery
