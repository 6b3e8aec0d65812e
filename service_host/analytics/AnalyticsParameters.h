#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service_host/analytics/AnalyticsValue.h"

namespace Quorvel::Foundation::Analytics {

// The parameters of an analytics event: names mapped to values, enumerated in the order they
// were added. Names compare exactly (case-sensitive, ordinal).
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Room for the few parameters a game event carries, reserved in one allocation.
    static constexpr std::size_t TypicalCount = 4;

    AnalyticsParameters() = default;

    // Adds `name` with `value`. A name already present throws Foundation::ArgumentException and
    // keeps the first value.
    void Add(std::string_view name, AnalyticsValue value);

    // The value of `name`, or nothing.
    const AnalyticsValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::span<const Entry> Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace Quorvel::Foundation::Analytics
