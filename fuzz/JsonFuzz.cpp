// The engine's JSON helpers: any text. Parsing never throws; a failure says where, at a line
// and column inside the text; a success writes back to text that parses to the same value;
// numbers convert to each type without undefined behaviour, and only when they fit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Engine::Json::Value;

// Checks one value against one target type. A number may be refused without failing the check;
// what must not happen is a conversion to a wrong value.
template <class T>
void CheckNumber(const Value& value) {
    const std::optional<T> n = Engine::Json::ToNumber<T>(value);
    if (!value.is_number() && !value.is_boolean()) {
        FUZZ_CHECK(!n, "a {} converted to a number", value.type_name());
        return;
    }
    // Booleans are let through either way: neither a conversion nor a refusal of one is checked
    // here.
    if (!n || value.is_boolean()) return;
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_float()) {
            // A fraction must be cut toward zero, so 2.9 may become 2 and -2.9 may become -2, but
            // neither may be rounded to 3 or -3.
            FUZZ_CHECK(static_cast<double>(*n) == std::trunc(value.get<double>()), "{} became {}",
                       value.dump(), *n);
        } else if (value.is_number_unsigned()) {
            // Compared in 64 bits, so that a wrapped result shows: 256 read into eight bits as 0
            // would differ from 256 here.
            FUZZ_CHECK(static_cast<std::uint64_t>(*n) == value.get<std::uint64_t>(), "{} became {}",
                       value.dump(), *n);
        } else {
            // The signed comparison catches a lost sign: -1 read as the unsigned 4294967295 stays
            // 4294967295 in 64 bits and differs from -1.
            FUZZ_CHECK(static_cast<std::int64_t>(*n) == value.get<std::int64_t>(), "{} became {}",
                       value.dump(), *n);
        }
    } else {
        // A double too large for a float, such as 1e300, must be refused and not turned into
        // infinity.
        FUZZ_CHECK(std::isfinite(*n), "{} became {}", value.dump(), *n);
    }
}

// Runs CheckNumber on every leaf under the root. The pending pointers point into the root's own
// tree, which must not change during the walk.
void CheckNumbers(const Value& root) {
    // Iteratively, since the input may nest deeply.
    std::vector<const Value*> pending{&root};
    while (!pending.empty()) {
        const Value* value = pending.back();
        pending.pop_back();
        if (value->is_structured()) {
            for (const Value& child : *value) pending.push_back(&child);
            continue;
        }
        CheckNumber<int>(*value);
        CheckNumber<unsigned>(*value);
        CheckNumber<std::int64_t>(*value);
        CheckNumber<std::uint8_t>(*value);
        CheckNumber<float>(*value);
        CheckNumber<double>(*value);
        (void)Engine::Json::ToNumber<bool>(*value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    Engine::Result<Value> parsed = Engine::Json::Parse(text, "fuzz.json");
    Engine::Result<Value> object = Engine::Json::ParseObject(text, "fuzz.json");
    if (!parsed) {
        std::size_t line = 0, column = 0;
        const std::string& message = parsed.ErrorMessage();
        // sscanf counts only the two numbers it converted, so the name and the words before them
        // are checked, but not what follows the column.
        FUZZ_CHECK(
            std::sscanf(message.c_str(), "fuzz.json: line %zu, column %zu: ", &line, &column) == 2,
            "the error does not say where: {}", Engine::Log::Escape(message));
        FUZZ_CHECK(line >= 1 && line <= lines + 1 && column >= 1 && column <= text.size() + 1,
                   "line {}, column {} of a text of {} lines", line, column, lines + 1);
        FUZZ_CHECK(!object, "ParseObject accepted what Parse refused");
        // The messages can be compared whole because both calls were given the same file name.
        FUZZ_CHECK(object.ErrorMessage() == message, "two messages for one fault");
        return 0;
    }
    // Valid JSON that is not an object, such as [1], must pass Parse and fail ParseObject.
    FUZZ_CHECK(object.Ok() == parsed->is_object(), "ParseObject and the parsed kind disagree");
    const std::string written = parsed->dump();
    Engine::Result<Value> again = Engine::Json::Parse(written, "written");
    FUZZ_CHECK(again && *again == *parsed, "the value does not read back as written: {}",
               Engine::Log::Escape(written.substr(0, 200)));
    CheckNumbers(*parsed);
    return 0;
}
