#pragma once

#include <array>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "service_host/analytics/AnalyticsValue.h"

namespace Quorvel::Foundation::Analytics {

// The value of a user property: one value, a list of values, or a dictionary of values (in
// the order given). Built from whatever the caller passes to SetUserProperty/AddUserProperty.
class AnalyticsPropertyValue {
public:
    using List = std::vector<AnalyticsValue>;
    using Dictionary = std::vector<std::pair<AnalyticsValue, AnalyticsValue>>;

    AnalyticsPropertyValue() = default;
    AnalyticsPropertyValue(AnalyticsValue value) : _value(std::move(value)) {}
    AnalyticsPropertyValue(List list) : _value(std::move(list)) {}
    AnalyticsPropertyValue(Dictionary dictionary) : _value(std::move(dictionary)) {}

    // A scalar, a map-like range (entries with .first/.second) or any other range of values.
    template <class TProperty>
    static AnalyticsPropertyValue From(const TProperty& property) {
        if constexpr (std::is_same_v<TProperty, AnalyticsPropertyValue>) {
            return property;
        } else if constexpr (std::is_constructible_v<AnalyticsValue, const TProperty&>) {
            return AnalyticsPropertyValue(AnalyticsValue(property));
        } else if constexpr (std::ranges::range<TProperty>) {
            using Item = std::ranges::range_value_t<TProperty>;
            if constexpr (requires(const Item& item) {
                              item.first;
                              item.second;
                          }) {
                Dictionary entries;
                for (const auto& [key, value] : property) entries.emplace_back(key, value);
                return AnalyticsPropertyValue(std::move(entries));
            } else {
                List items;
                for (const auto& item : property) items.emplace_back(item);
                return AnalyticsPropertyValue(std::move(items));
            }
        } else {
            static_assert(std::is_constructible_v<AnalyticsValue, const TProperty&>,
                          "a user property must be a value, a list or a dictionary of values");
        }
    }

    const AnalyticsValue* AsValue() const { return std::get_if<AnalyticsValue>(&_value); }
    const List* AsList() const { return std::get_if<List>(&_value); }
    const Dictionary* AsDictionary() const { return std::get_if<Dictionary>(&_value); }

    bool operator==(const AnalyticsPropertyValue&) const = default;

private:
    std::variant<AnalyticsValue, List, Dictionary> _value;
};

}  // namespace Quorvel::Foundation::Analytics
