#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Quorvel::Foundation::Analytics {

// An enumeration crosses analytics by its member name. Declare, next to the enumeration, a
// function found by argument-dependent lookup:
//     constexpr std::string_view EnumMemberName(LevelResult value);
// returning the member's name ("Won") with static storage.
template <class E>
concept AnalyticsEnum = std::is_enum_v<E> && requires(E value) {
    { EnumMemberName(value) } -> std::convertible_to<std::string_view>;
};

// One parameter or property value: nothing, an integer, a float, a text, a boolean or an
// enumeration value that knows its member name. Text() is the form written to the log.
class AnalyticsValue {
public:
    struct EnumValue {
        std::int64_t value = 0;
        std::string_view name;  // static storage, from EnumMemberName
        bool operator==(const EnumValue&) const = default;
    };
    using Storage =
        std::variant<std::monostate, std::int64_t, float, double, std::string, bool, EnumValue>;

    AnalyticsValue() = default;
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) AnalyticsValue(I value)
        : _value(static_cast<std::int64_t>(value)) {}
    AnalyticsValue(float value) : _value(value) {}
    AnalyticsValue(double value) : _value(value) {}
    AnalyticsValue(bool value) : _value(value) {}
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticsValue(const char* value) : _value(std::string(value ? value : "")) {}
    template <AnalyticsEnum E>
    AnalyticsValue(E value)
        : _value(EnumValue{static_cast<std::int64_t>(value),
                           std::string_view(EnumMemberName(value))}) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
    const Storage& Value() const { return _value; }

    // The typed value, or nothing when the value holds another kind.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&_value);
    }

    // The ordinary text form: decimal digits, the shortest float form that reads back, the
    // text itself, True/False, an enumeration by its member name, and "" for nothing.
    std::string Text() const;
    // Appends Text() to `out` (what the log lines are built with).
    void AppendText(std::string& out) const;

    bool operator==(const AnalyticsValue&) const = default;

private:
    Storage _value;
};

}  // namespace Quorvel::Foundation::Analytics
