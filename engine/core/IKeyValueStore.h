#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The persistent key-value store (the player's save). Every key holds one value of one type;
// reading a key under another type returns the caller's default. Setting a key replaces its
// value and type.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace Engine
