#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Engine::Json {

using Value = nlohmann::json;

// Parses `text` as JSON. A failure names `sourceName` and the line and column of the fault,
// e.g. "RemoteConfig.json: line 3, column 7: syntax error ...".
Result<Value> Parse(std::string_view text, std::string_view sourceName);

// Parses `text`, which must hold one JSON object (an untyped key/value table).
Result<Value> ParseObject(std::string_view text, std::string_view sourceName);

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
