/*
 * Holds typed values in one ordered map from a string key to an int, a float or a string. The
 * typed setters go through Set and the typed getters through Read, which falls back to the
 * caller's default when the key is absent or holds another type. Nothing here locks, so threads
 * sharing a store need their own locking.
 */
#include "engine/core/MemoryKeyValueStore.h"

namespace Engine {

namespace {

// The value of `key` when it is stored as a T, else `fallback`.
template <class T, class Map, class D>
T Read(const Map& values, std::string_view key, D&& fallback) {
    if (auto it = values.find(key); it != values.end()) {
        // No conversion between types: after SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5.
        if (const T* value = std::get_if<T>(&it->second)) return *value;
    }
    return T(std::forward<D>(fallback));
}

}  // namespace

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    _values.clear();
}

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(_values, key, defaultValue);
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(_values, key, defaultValue);
}

std::string MemoryKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    return Read<std::string>(_values, key, defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Map nodes do not move, so the pointer survives changes to other keys; deleting this key ends it.
const MemoryKeyValueStore::Value* MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void MemoryKeyValueStore::Set(std::string_view key, Value value) {
    // Looking up by view first builds a std::string key only for a new entry. Overwriting may
    // change the stored type.
    if (auto it = _values.find(key); it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace Engine
