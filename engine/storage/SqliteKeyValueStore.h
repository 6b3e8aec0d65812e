#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/storage/SaveWriter.h"

namespace Engine {

// The player's save: a key-value store in `<data dir>/save.db`.
//
// - Reads come from an in-memory copy loaded at opening, and see every change at once.
// - Changes go to the database through a SaveWriter: each change, or each transaction (see
//   IKeyValueStore::BeginTransaction), is committed as one SQLite transaction (WAL journal,
//   synchronous=FULL), so a crash, a kill or a power cut loses at most the changes not yet
//   committed, and never leaves a value half written or a step half saved. With the worker
//   drive the game never waits for the disk.
// - In a browser the data folder is memory that the page copies into IndexedDB after every
//   commit (engine/storage/SavePlatform.h): there the commit runs at once on the main thread (the
//   worker drive commits in Hand()), with a rollback journal, so that between commits the save
//   is the one file the page copies.
// - Each value keeps its type; reading it under another type gives the caller's default.
// - One game per data folder: a second store on the same folder while the first is open reads
//   a copy of the save, plays on it in memory and says so.
// - A file that is damaged or is not one of our saves is renamed aside to
//   `save.db.corrupt-<UTC time>` (never deleted or written), what can still be read from it is
//   carried into a fresh save, and the player is told where the old file is.
// - A save this run may not read or write (permissions, a read-only file, a lock held by
//   another process) or does not understand (written by a newer build) is left exactly as it
//   is: the run plays on a copy in memory of what could be read, and the player is told. The
//   next run that can use the file carries on.
// - A commit that fails during play (a full disk) is tried again by the writer; while it keeps
//   failing the player is told that progress can't be saved right now, and the values stay
//   readable for this run.
//
// The store itself is used from the main thread only.
class SqliteKeyValueStore final : public IKeyValueStore {
public:
    using Drive = SaveWriter::Drive;
    static constexpr std::string_view FileName = "save.db";
    // Held (flock) by the store that owns the data folder.
    static constexpr std::string_view LockFileName = "save.lock";

    // Opens or starts the save in `dataDir` (created when missing). `clock` names a file that
    // has to be moved aside; `drive` says who commits the changes (see SaveWriter).
    explicit SqliteKeyValueStore(const std::filesystem::path& dataDir, Drive drive = Drive::AtOnce);
    SqliteKeyValueStore(const std::filesystem::path& dataDir, const IClock& clock,
                        Drive drive = Drive::AtOnce);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // The database file, `<dataDir>/save.db`.
    const std::filesystem::path& Path() const { return _path; }
    // False when this run's changes are not written anywhere and last only until it quits.
    bool IsPersistent() const { return _writer != nullptr; }
    // See IKeyValueStore::Notice and the class comment.
    std::string Notice() const override;
    std::uint32_t NoticeCount() const override;

    // Drive::Pump: commits what is due (see SaveWriter::Pump).
    void Pump(SaveWriter::Clock::time_point now);
    // Commits everything handed over so far and waits for it; true when it all is on the
    // disk. Never called in a frame.
    bool Flush();
    // The writer, while the save is written; null when it is not. Each change made outside a
    // transaction, and each outermost transaction, is one of its steps.
    const SaveWriter* Writer() const { return _writer.get(); }
    // Calls `hook` after each commit that is on the disk (see SaveWriter::OnCommitted); never
    // when the save is not written.
    void OnCommitted(SaveWriter::CommittedHook hook);

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void RaiseInt(std::string_view key, int value) override;

    void BeginTransaction() override;
    void EndTransaction() override;

private:
    class Database;
    class FolderLock;

    void Open(const IClock& clock, Drive drive);
    void OpenCopy();
    void Change(SaveChange change);
    void HandStep();

    std::filesystem::path _dataDir;
    std::filesystem::path _path;
    std::unique_ptr<FolderLock> _lock;
    MemoryKeyValueStore _cache;
    std::unique_ptr<SaveWriter> _writer;
    std::vector<SaveChange> _step;
    int _transactionDepth = 0;
    std::string _notice;
};

}  // namespace Engine
