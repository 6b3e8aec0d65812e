#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace Engine::Json {

using Value = nlohmann::json;

// How deep arrays and objects may nest in a file we read. Our own files nest a handful of
// levels; a deeper one is damaged or hostile, and is refused before anything walks it
// recursively (printing, comparing and converting a value all recurse).
inline constexpr std::size_t MaxDepth = 64;

// Parses `text` as JSON. A failure names `sourceName` and the line and column of the fault,
// e.g. "RemoteConfig.json: line 3, column 7: syntax error ...". Nesting deeper than MaxDepth
// is a fault too.
Result<Value> Parse(std::string_view text, std::string_view sourceName);

// A value as compact JSON for a message, cut to at most `maxCharacters` (then ending in
// "..."), so a bad value of any size quotes as a short prefix.
std::string Excerpt(const Value& value, std::size_t maxCharacters = 40);

// Parses `text`, which must hold one JSON object (an untyped key/value table).
Result<Value> ParseObject(std::string_view text, std::string_view sourceName);

// For a damaged object: the members of the top-level object that were read whole before the
// first fault. The member being read when it struck, or just before it, is left out: in
// "5x" the 5 is not a value anyone wrote. Empty when `text` does not start an object.
Value MembersReadBeforeFault(std::string_view text);

namespace Detail {
// "<sourceName>: <what>", without the library's "[json.exception...]" tag.
std::string RecordError(std::string_view sourceName, std::string_view what);
}  // namespace Detail

// Converts a JSON value to a record by its member names (the type's from_json). A failure
// names `sourceName` and what did not fit, e.g. "Levels.json: type must be number, but is string".
template <class T>
Result<T> ToRecord(const Value& value, std::string_view sourceName) {
    try {
        return value.get<T>();
    } catch (const std::exception& e) {
        return Result<T>::Failure(Detail::RecordError(sourceName, e.what()));
    }
}

// A JSON number (or boolean, as 1 or 0) as a T, the way the library's get<T> converts it
// (doubles to integers by truncation), but nothing where get<T> would be undefined behaviour:
// a value outside T's range, such as 1e300 as a float or 3e9 as an int. Any other kind of
// value gives nothing too.
template <class T>
requires std::is_arithmetic_v<T> std::optional<T> ToNumber(const Value& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
        return std::nullopt;
    } else {
        switch (value.type()) {
            case Value::value_t::boolean:
                return static_cast<T>(value.get<bool>() ? 1 : 0);
            case Value::value_t::number_integer: {
                const auto n = value.get<std::int64_t>();
                if constexpr (std::is_integral_v<T>) {
                    if (!std::in_range<T>(n)) return std::nullopt;
                }
                return static_cast<T>(n);
            }
            case Value::value_t::number_unsigned: {
                const auto n = value.get<std::uint64_t>();
                if constexpr (std::is_integral_v<T>) {
                    if (!std::in_range<T>(n)) return std::nullopt;
                }
                return static_cast<T>(n);
            }
            case Value::value_t::number_float: {
                const double d = value.get<double>();
                if (!std::isfinite(d)) return std::nullopt;
                if constexpr (std::is_integral_v<T>) {
                    // T's range is [-2^digits, 2^digits) for signed T, [0, 2^digits) otherwise.
                    const double t = std::trunc(d);
                    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
                    const double low = std::is_signed_v<T> ? -limit : 0.0;
                    if (t < low || t >= limit) return std::nullopt;
                    return static_cast<T>(t);
                } else {
                    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                        return std::nullopt;
                    }
                    return static_cast<T>(d);
                }
            }
            default:
                return std::nullopt;
        }
    }
}

// Parses `text` as a JSON array of records.
template <class T>
Result<std::vector<T>> ParseRecords(std::string_view text, std::string_view sourceName) {
    Result<Value> parsed = Parse(text, sourceName);
    if (!parsed) return Result<std::vector<T>>::Failure(parsed.ErrorMessage());
    if (!parsed->is_array()) {
        return Result<std::vector<T>>::Failure(std::string(sourceName) +
                                               ": expected a JSON array of records");
    }
    return ToRecord<std::vector<T>>(*parsed, sourceName);
}

}  // namespace Engine::Json
