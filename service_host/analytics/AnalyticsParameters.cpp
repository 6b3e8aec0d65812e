/*
 * Keeps event parameters in a vector searched from the front, which preserves insertion order and
 * suits a handful of names.
 */
#include "service_host/analytics/AnalyticsParameters.h"

#include <fmt/format.h>

#include "service_host/ArgumentException.h"

namespace Quorvel::Foundation::Analytics {

void AnalyticsParameters::Add(std::string_view name, AnalyticsValue value) {
    // Checked before anything changes, so a rejected duplicate leaves the entries as they were.
    if (Contains(name)) {
        throw ArgumentException(
            fmt::format("An item with the same key has already been added. Key: {}", name));
    }
    if (_entries.empty()) _entries.reserve(TypicalCount);
    _entries.emplace_back(std::string(name), std::move(value));
}

const AnalyticsValue* AnalyticsParameters::Find(std::string_view name) const {
    for (const Entry& entry : _entries) {
        // The pointer aims into the vector, so a later Add that reallocates invalidates it.
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

}  // namespace Quorvel::Foundation::Analytics
