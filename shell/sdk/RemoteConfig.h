#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "engine/ui/DrawList.h"

namespace Core::SDK {

// The game's read-only tuning table, filled once from the shipped text resource
// "RemoteConfig" (one JSON object). The load takes at least two seconds: the values appear,
// and InitializeTask completes with true, when that delay has run out on the scheduler.
//
// Every getter takes the caller's default and returns it when the key is missing, when the
// value cannot be converted, and before the load has completed. Numbers written as text are
// read the same on every device, whatever its locale.
//
// The store may be given a built-in table (the tuning the game ships with). It stands in for a
// resource that is missing or damaged: a damaged one keeps the settings read whole before its
// fault, and every other setting comes from the built-in table, so the game always plays.
class RemoteConfig {
public:
    static constexpr std::string_view ResourceName = "RemoteConfig";
    static constexpr int LoadDelayMilliseconds = 2000;

    explicit RemoteConfig(Engine::Resources& resources, std::string_view builtInTable = {});
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Reads and parses the resource now, then waits for the load delay on the current
    // scheduler. A second call while loaded or loading does nothing.
    void Init();
    // Completes with true once the values are in. Valid before Init too (it then waits).
    Engine::Task<bool> InitializeTask() const { return _initializeTaskCompletionSource.GetTask(); }
    bool Initialized() const { return _initialized; }

    // Text as is; JSON null as an empty string; any other kind gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Whole numbers that fit; other numbers rounded half to even; text as a decimal integer;
    // true/false as 1/0; null as 0. Anything else gives the default.
    int GetInt(std::string_view key, int defaultValue) const;
    // Booleans; numbers (true unless 0); "true"/"false" in any case; null as false.
    bool GetBool(std::string_view key, bool def) const;
    // Numbers; text as a decimal number; true/false as 1/0; null as 0.
    float GetFloat(std::string_view key, float defaultValue) const;
    // Non-empty text that parses as an HTML colour; anything else gives the default.
    Engine::UI::Color GetColor(std::string_view key, Engine::UI::Color defaultColor) const;
    // The value converted to T by its from_json; any failure gives the default. A string
    // holding JSON text is a string, not an object, so it does not convert.
    template <class T>
    T GetObject(std::string_view key, T defaultValue) const {
        return TryGetObject<T>(key).value_or(std::move(defaultValue));
    }
    // As GetObject, with nothing in place of the default.
    template <class T>
    std::optional<T> TryGetObject(std::string_view key) const;

private:
    const Engine::Json::Value* Find(std::string_view key) const;
    Engine::Task<> Load();

    // The resource's table, or, when it is missing or damaged, what can be kept of it over the
    // built-in table.
    Engine::Json::Value ReadTable() const;

    Engine::Resources& _resources;
    std::string _builtInTable;
    std::optional<Engine::Json::Value> _values;
    Engine::TaskCompletionSource<bool> _initializeTaskCompletionSource;
    bool _initialized = false;
    bool _loadStarted = false;
    // Cancelled on destruction, so a pending load never resumes into a dead store.
    Engine::CancellationTokenSource _lifetime;
};

template <class T>
std::optional<T> RemoteConfig::TryGetObject(std::string_view key) const {
    const Engine::Json::Value* value = Find(key);
    if (value == nullptr) return std::nullopt;
    if constexpr (std::is_arithmetic_v<T>) {
        // The library's own conversion of an out-of-range number is undefined behaviour.
        return Engine::Json::ToNumber<T>(*value);
    } else {
        try {
            return value->get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
}

}  // namespace Core::SDK
