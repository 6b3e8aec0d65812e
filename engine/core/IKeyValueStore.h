#pragma once

#include <algorithm>
#include <cstdint>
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
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Stores the larger of `value` and the integer the save holds under `key` (`value` when it
    // holds none). A store that shares its file with others compares with the file, not with
    // what this run last read.
    virtual void RaiseInt(std::string_view key, int value) {
        SetInt(key, std::max(value, GetInt(key, value)));
    }

    // Changes made between BeginTransaction and EndTransaction reach the disk together or not
    // at all: a crash leaves the save as it was before them or after them, never in between.
    // They nest; the outermost pair counts. Reads see every change at once either way.
    virtual void BeginTransaction() {}
    virtual void EndTransaction() {}

    // What the player should be told about their save, in a sentence a screen can show: set
    // when something happened to it that the player would want to know (it was damaged, it
    // cannot be read or written, it comes from a newer version of the game). Empty when all
    // is well.
    virtual std::string Notice() const { return {}; }
    // How many different causes for a notice there have been so far this run; cheap enough
    // to ask every frame.
    virtual std::uint32_t NoticeCount() const { return Notice().empty() ? 0 : 1; }
    // The notice when its cause has not been handed out yet, else empty: each cause is shown
    // once.
    std::string TakeNotice() {
        const std::uint32_t count = NoticeCount();
        if (count == _noticesTaken) return {};
        _noticesTaken = count;
        return Notice();
    }

private:
    std::uint32_t _noticesTaken = 0;
};

// Makes the store changes of one game step (a win, a lost life) one transaction for as long
// as it lives; see IKeyValueStore::BeginTransaction.
class KeyValueTransaction {
public:
    explicit KeyValueTransaction(IKeyValueStore& store) : _store(store) {
        _store.BeginTransaction();
    }
    ~KeyValueTransaction() { _store.EndTransaction(); }
    KeyValueTransaction(const KeyValueTransaction&) = delete;
    KeyValueTransaction& operator=(const KeyValueTransaction&) = delete;

private:
    IKeyValueStore& _store;
};

}  // namespace Engine
