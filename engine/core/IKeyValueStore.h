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

    // What the player should be told about their save, in a sentence a screen can show: set
    // when this run's progress will not be kept (the save cannot be read or written, or comes
    // from a newer version of the game). Empty when all is well.
    virtual std::string Notice() const { return {}; }
    // The notice the first time it is asked for, empty afterwards, so that it is shown once.
    std::string TakeNotice() {
        if (_noticeTaken) return {};
        std::string notice = Notice();
        _noticeTaken = !notice.empty();
        return notice;
    }

private:
    bool _noticeTaken = false;
};

}  // namespace Engine
