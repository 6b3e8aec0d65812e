#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Json.h"

namespace Core::Preferences {

// Helpers over the player's store: booleans as the integers 1 and 0 (on only when exactly 1)
// and records as JSON text.
class PreferencesEx {
public:
    PreferencesEx() = delete;

    static void SetBool(Engine::IKeyValueStore& store, std::string_view key, bool value) {
        store.SetInt(key, value ? 1 : 0);
    }
    // The integer under `key` (or `defaultValue` when missing) equals 1.
    static bool GetBool(const Engine::IKeyValueStore& store, std::string_view key,
                        int defaultValue) {
        return store.GetInt(key, defaultValue) == 1;
    }

    template <class T>
    static void SetObject(Engine::IKeyValueStore& store, std::string_view key, const T& obj) {
        store.SetString(key, nlohmann::json(obj).dump());
    }
    // The record stored under `key`, or `defaultObj` when it is missing, empty or unreadable.
    template <class T>
    static T GetObject(const Engine::IKeyValueStore& store, std::string_view key, T defaultObj) {
        const std::string text = store.GetString(key, "");
        if (text.empty()) return defaultObj;
        // Through the engine's parser, so a damaged save cannot nest deep enough to hurt.
        Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(text, key);
        if (!parsed || parsed->is_null()) return defaultObj;
        try {
            return parsed->get<T>();
        } catch (const std::exception&) {
            return defaultObj;
        }
    }
};

}  // namespace Core::Preferences
