/*
 * Serves the game's settings by key, each getter converting the JSON value it finds to the type
 * asked for. Init starts Load once; Load builds the table from the resource file and the built-in
 * text, waits, and only then publishes it. Until that moment Find sees no table and every getter
 * returns the caller's default. The getters do not report a value they cannot convert: they fall
 * back to that default too.
 */
#include "shell/sdk/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/compat/FromChars.h"
#include "shell/sdk/HtmlColor.h"

namespace Core::SDK {
namespace {

using Engine::Json::Value;

// A fixed ASCII set, so the answer does not depend on the locale, and a negative char, such as a
// byte of UTF-8 text, is just not a space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, and is empty when the text holds nothing but
// spaces.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes a leading '-' but not '+'; a '+' must be followed by the number itself.
std::optional<std::string_view> StripPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would go on as "-5" and be read as a number.
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

// The number must fill the whole trimmed text: " +42 " gives 42, while "42px" and "3.7" stop
// before the end and give nothing. A number too large for int gives nothing as well.
std::optional<int> ParseIntText(std::string_view text) {
    std::optional<std::string_view> digits = StripPlus(Trim(text));
    if (!digits) return std::nullopt;
    int result = 0;
    const char* end = digits->data() + digits->size();
    auto [ptr, error] = std::from_chars(digits->data(), end, result);
    if (error != std::errc{} || ptr != end) return std::nullopt;
    return result;
}

// Follows the same steps as ParseIntText, including the rule that no text may be left over after
// the number.
std::optional<float> ParseFloatText(std::string_view text) {
    std::optional<std::string_view> digits = StripPlus(Trim(text));
    if (!digits) return std::nullopt;
    float result = 0.0f;
    const char* end = digits->data() + digits->size();
    auto [ptr, error] = Engine::Compat::FromChars(digits->data(), end, result);
    if (error != std::errc{} || ptr != end) return std::nullopt;
    return result;
}

std::optional<int> RoundToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding, as rounding can step over the limit: 2147483647.5
    // becomes 2147483648. It has to come before the cast, which is undefined for a value int
    // cannot hold.
    if (rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

// Casting a double beyond float's range is undefined, so such values become infinities first: 1e39
// gives positive infinity. NaN fails both comparisons and stays NaN through the cast.
float ToFloat(double value) {
    constexpr double max = std::numeric_limits<float>::max();
    if (value > max) return std::numeric_limits<float>::infinity();
    if (value < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Only `a` is lowered, so `b` must already be in lower case. Letters outside A to Z are compared
// as they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

RemoteConfig::RemoteConfig(Engine::Resources& resources, std::string_view builtInTable)
    : _resources(resources), _builtInTable(builtInTable) {}

// Cancels the token that Load's wait was given, because the steps after that wait write to this
// object's members.
RemoteConfig::~RemoteConfig() {
    _lifetime.Cancel();
}

void RemoteConfig::Init() {
    if (_loadStarted) {
        Engine::Log::Debug("RemoteConfig: already loading or loaded, Init ignored");
        return;
    }
    // Set before Load starts, and not cleared when a load fails, so an object loads at most once.
    _loadStarted = true;
    Engine::Forget(Load(), "the RemoteConfig load");
}

// Picks the table in three ways: a missing file gives the built-in table, a file that parses gives
// its own, and a damaged one gives the built-in table overlaid with the members that could be
// read.
Value RemoteConfig::ReadTable() const {
    Value builtIn = Value::object();
    if (!_builtInTable.empty()) {
        Engine::Result<Value> parsed = Engine::Json::ParseObject(_builtInTable, "built-in tuning");
        if (parsed) {
            builtIn = std::move(parsed.Value());
        } else {
            Engine::Log::Error("RemoteConfig: {}", parsed.ErrorMessage());
        }
    }
    const std::string fallback = builtIn.empty()
                                     ? std::string("every setting takes its default")
                                     : std::string("the game plays on its built-in tuning");

    const std::optional<std::string> text = _resources.LoadText(ResourceName);
    if (!text) {
        Engine::Log::Info("RemoteConfig: no \"{}\" resource; {}", ResourceName, fallback);
        return builtIn;
    }
    Engine::Result<Value> parsed = Engine::Json::ParseObject(*text, "RemoteConfig.json");
    // A file that parses replaces the built-in table instead of being merged with it. A key the
    // file lacks therefore gets the getter's default, even when the built-in table has a value for
    // it.
    if (parsed) return std::move(parsed.Value());

    // Keep what was read whole before the fault; the rest comes from the built-in table.
    Value kept = Engine::Json::MembersReadBeforeFault(*text);
    std::string keptNames;
    for (const auto& [key, value] : kept.items()) {
        keptNames += keptNames.empty() ? key : ", " + key;
        // The file's value wins over the built-in one under the same key; built-in keys the file
        // did not yield stay.
        builtIn[key] = value;
    }
    Engine::Log::Error(
        "RemoteConfig: {}. Kept from the file: {}; {} for the rest. Fix the file "
        "so that it holds one JSON object.",
        parsed.ErrorMessage(), keptNames.empty() ? "nothing" : keptNames,
        builtIn.empty() ? "defaults" : "built-in values");
    return builtIn;
}

Engine::Task<> RemoteConfig::Load() {
    // Read and parse at once; only the hand-over waits for the delay.
    Value table = ReadTable();

    // The parsed table waits in a local, so lookups made during the delay still return defaults.
    co_await Engine::Delay(LoadDelayMilliseconds, _lifetime.Token());

    // The table goes in before the flag and the completion, so whoever is woken by the completion
    // can already read settings.
    _values = std::move(table);
    _initialized = true;
    _initializeTaskCompletionSource.TrySetResult(true);
}

// Null means that the table is not published yet or lacks the key. A key holding JSON null gives a
// non-null pointer, which lets the getters treat it differently from a missing one. The pointer
// leads into the table itself.
const Engine::Json::Value* RemoteConfig::Find(std::string_view key) const {
    if (!_values) return nullptr;
    auto it = _values->find(key);
    if (it == _values->end()) return nullptr;
    return &*it;
}

// Numbers are not turned into text: a stored 5 gives the default. JSON null gives an empty string,
// not the default.
std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return std::string(defaultValue);
    if (value->is_string()) return value->get<std::string>();
    if (value->is_null()) return {};
    return std::string(defaultValue);
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    // Stays empty when a value has no int form, so each failed conversion ends in the default at
    // the return. A stored 3000000000 gives the default, true gives 1 and "12" gives 12.
    std::optional<int> result;
    switch (value->type()) {
        case Value::value_t::number_integer: {
            const auto n = value->get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                result = static_cast<int>(n);
            }
            break;
        }
        // The nlohmann parser stores whole numbers without a minus sign as unsigned, so 5 arrives
        // here and -5 in the case above. Only the upper limit needs a test.
        case Value::value_t::number_unsigned: {
            const auto n = value->get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                result = static_cast<int>(n);
            }
            break;
        }
        case Value::value_t::number_float:
            result = RoundToInt(value->get<double>());
            break;
        case Value::value_t::string:
            result = ParseIntText(value->get_ref<const std::string&>());
            break;
        case Value::value_t::boolean:
            result = value->get<bool>() ? 1 : 0;
            break;
        case Value::value_t::null:
            result = 0;
            break;
        default:
            break;
    }
    return result.value_or(defaultValue);
}

// Any number but zero is true, so 0.5 and -1 both are. Of texts only "true" and "false" count, in
// any letter case and with spaces around them; "1" gives the default, though GetInt would read it
// as 1.
bool RemoteConfig::GetBool(std::string_view key, bool def) const {
    const Value* value = Find(key);
    if (value == nullptr) return def;
    switch (value->type()) {
        case Value::value_t::boolean:
            return value->get<bool>();
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            // Reading whole numbers as double is enough here, since a nonzero integer never
            // converts to 0.0.
            return value->get<double>() != 0.0;
        case Value::value_t::string: {
            const std::string_view text = Trim(value->get_ref<const std::string&>());
            if (EqualsIgnoringCase(text, "true")) return true;
            if (EqualsIgnoringCase(text, "false")) return false;
            return def;
        }
        case Value::value_t::null:
            return false;
        default:
            return def;
    }
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    switch (value->type()) {
        // Integers straight to float: through a double, a 64-bit value would be rounded twice.
        case Value::value_t::number_integer:
            return static_cast<float>(value->get<std::int64_t>());
        case Value::value_t::number_unsigned:
            return static_cast<float>(value->get<std::uint64_t>());
        case Value::value_t::number_float:
            // A number too large for float comes back as an infinity, not as the default, unlike
            // an oversized number in GetInt.
            return ToFloat(value->get<double>());
        case Value::value_t::string:
            return ParseFloatText(value->get_ref<const std::string&>()).value_or(defaultValue);
        case Value::value_t::boolean:
            return value->get<bool>() ? 1.0f : 0.0f;
        case Value::value_t::null:
            return 0.0f;
        default:
            return defaultValue;
    }
}

// JSON null gives the default here, as does any other value that is not text, because there is no
// zero value to stand for it. Text that ParseHtmlColor rejects ends in the default too.
Engine::UI::Color RemoteConfig::GetColor(std::string_view key,
                                         Engine::UI::Color defaultColor) const {
    const Value* value = Find(key);
    if (value == nullptr || !value->is_string()) return defaultColor;
    return ParseHtmlColor(value->get_ref<const std::string&>()).value_or(defaultColor);
}

}  // namespace Core::SDK
