#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/MemoryKeyValueStore.h"

namespace Engine {

// The player's save: a key-value store in `<data dir>/save.db`.
//
// - Every Set/Delete is its own committed transaction (WAL journal, synchronous=FULL), so a
//   crash, a kill or a power cut loses at most the write in progress, and never leaves a
//   value half written.
// - Reads come from an in-memory copy loaded at opening; the database is only written.
// - Each value keeps its type; reading it under another type gives the caller's default.
// - A file that is damaged or is not one of our saves is renamed aside to
//   `save.db.corrupt-<UTC time>` (never deleted), the log says so with both paths, and a
//   fresh save is started. If even that fails, the store keeps values in memory for this run.
// - A save this run may not read or write (permissions, a read-only file, a lock held by
//   another process) or does not understand (written by a newer build) is left exactly as it
//   is: the run plays on a copy in memory of what could be read, the log says why, and
//   Notice() holds a sentence for the player. The next run that can use the file carries on.
// - Write errors (a full disk) are logged; the value stays readable for this run.
//
// Main thread only, like the rest of the game.
class SqliteKeyValueStore final : public IKeyValueStore {
public:
    static constexpr std::string_view FileName = "save.db";

    // Opens or starts the save in `dataDir` (created when missing). `clock` names a file that
    // has to be moved aside.
    explicit SqliteKeyValueStore(const std::filesystem::path& dataDir);
    SqliteKeyValueStore(const std::filesystem::path& dataDir, const IClock& clock);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // The database file, `<dataDir>/save.db`.
    const std::filesystem::path& Path() const { return _path; }
    // False when no database could be opened and values last only until the game quits.
    bool IsPersistent() const { return _database != nullptr; }
    // Set when this run's progress is not being saved; see the class comment.
    std::string Notice() const override { return _notice; }

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

private:
    class Database;

    void Open(const IClock& clock);
    void Write(std::string_view key, const MemoryKeyValueStore::Value& value);

    std::filesystem::path _path;
    std::unique_ptr<Database> _database;
    MemoryKeyValueStore _cache;
    std::string _notice;
};

}  // namespace Engine
