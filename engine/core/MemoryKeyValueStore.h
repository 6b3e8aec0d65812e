#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/IKeyValueStore.h"

namespace Engine {

// A key-value store that lives in memory only: what logic tests use instead of the save
// database, and the cache in front of it.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    using Map = std::map<std::string, Value, std::less<>>;

    // The stored value of `key` with its type; nullptr when there is none.
    const Value* Find(std::string_view key) const;
    // Stores `value` with its type under `key`.
    void Set(std::string_view key, Value value);
    const Map& Values() const { return _values; }
    std::size_t Count() const { return _values.size(); }

private:
    Map _values;
};

}  // namespace Engine
