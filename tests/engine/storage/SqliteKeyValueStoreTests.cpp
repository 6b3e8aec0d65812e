#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/engine/core/KeyValueStoreContract.h"
#include "tests/engine/core/TempDirectory.h"
#include "tests/engine/storage/AccessVfs.h"
#include "tests/engine/storage/FullDiskVfs.h"

using Engine::SaveWriter;
using Engine::SqliteKeyValueStore;
using Engine::Log::Capture;
using Engine::Log::Level;
using Engine::Testing::TempDirectory;

namespace {

// A store that closes and reopens its database after every change, so that every read in
// the contract comes back from the file rather than from the cache.
class ReopeningStore final : public Engine::IKeyValueStore {
public:
    explicit ReopeningStore(std::filesystem::path dir) : _dir(std::move(dir)) { Reopen(); }

    bool HasKey(std::string_view key) const override { return _store->HasKey(key); }
    void DeleteKey(std::string_view key) override {
        Change([&] { _store->DeleteKey(key); });
    }
    void DeleteAll() override {
        Change([&] { _store->DeleteAll(); });
    }
    int GetInt(std::string_view key, int d) const override { return _store->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override {
        return _store->GetFloat(key, d);
    }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return _store->GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override {
        Change([&] { _store->SetInt(key, v); });
    }
    void SetFloat(std::string_view key, float v) override {
        Change([&] { _store->SetFloat(key, v); });
    }
    void SetString(std::string_view key, std::string_view v) override {
        Change([&] { _store->SetString(key, v); });
    }

private:
    template <class F>
    void Change(F&& change) {
        change();
        Reopen();
    }
    void Reopen() {
        _store.reset();
        _store = std::make_unique<SqliteKeyValueStore>(_dir);
        EXPECT_TRUE(_store->IsPersistent());
    }

    std::filesystem::path _dir;
    std::unique_ptr<SqliteKeyValueStore> _store;
};

struct SqliteStoreFactory {
    TempDirectory dir;
    std::unique_ptr<Engine::IKeyValueStore> Create() {
        return std::make_unique<SqliteKeyValueStore>(dir.Path());
    }
};

struct ReopenedSqliteStoreFactory {
    TempDirectory dir;
    std::unique_ptr<Engine::IKeyValueStore> Create() {
        return std::make_unique<ReopeningStore>(dir.Path());
    }
};

}  // namespace

namespace Engine::Testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, KeyValueStoreContract, SqliteStoreFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(SqliteReopened, KeyValueStoreContract, ReopenedSqliteStoreFactory);
}  // namespace Engine::Testing

namespace {

// Runs `sql` on the database at `path` with a connection of its own.
void RunSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string QueryText(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// The files in `dir` whose name starts with "save.db.corrupt-", without their journals.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SqliteKeyValueStore, ValuesAndDeletionsSurviveReopening) {
    TempDirectory dir;
    {
        SqliteKeyValueStore store(dir.Path());
        EXPECT_EQ(store.Path(), dir.Path() / "save.db");
        store.SetInt("Level", 12);
        store.SetFloat("volume", 0.25f);
        store.SetString("HealthLossTime", "03/07/2024 18:05:09");
        store.SetInt("Hints", 1);
        store.SetInt("Hints", 4);
        store.SetInt("Tutorial", 1);
        store.DeleteKey("Tutorial");
    }
    SqliteKeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Level"), 12);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("HealthLossTime"), "03/07/2024 18:05:09");
    EXPECT_EQ(store.GetInt("Hints"), 4);
    EXPECT_FALSE(store.HasKey("Tutorial"));
    EXPECT_EQ(store.GetString("Level", "d"), "d") << "the type is saved with the value";
    EXPECT_EQ(QueryText(store.Path(), "PRAGMA journal_mode"), "wal");
}

TEST(SqliteKeyValueStore, EveryWriteIsCommittedAtOnce) {
    TempDirectory dir;
    SqliteKeyValueStore store(dir.Path());
    store.SetInt("Health", 3);
    store.SetString("HealthLossTime", "now");
    // Another connection sees the values while the store is still open: nothing waits in a
    // transaction for a later commit.
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'Health'"), "3");
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'HealthLossTime'"), "now");
    store.DeleteKey("Health");
    EXPECT_EQ(QueryText(store.Path(), "SELECT count(*) FROM kv WHERE key = 'Health'"), "0");
}

TEST(SqliteKeyValueStore, AnEmptyFileIsTakenAsANewSave) {
    TempDirectory dir;
    dir.Write("save.db", "");
    Capture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    EXPECT_FALSE(log.Contains(Level::Error, "save"));
}

// Ways a file at save.db can be unusable. Each must be moved aside untouched, and what can
// still be read from it carried into the fresh save.
struct Damage {
    const char* name;
    void (*make)(const TempDirectory& dir);
    std::map<std::string, int> kept;  // the values the fresh save starts with
};

void WriteGarbage(const TempDirectory& dir) {
    std::string text;
    while (text.size() < 8192) text += "this is not a database; ";
    dir.Write("save.db", text);
}

void WriteRandomBytes(const TempDirectory& dir) {
    std::string bytes(16384, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    dir.Write("save.db", bytes);
}

// Level 40 and Hints 2 first, then enough text to spread the table over many pages.
void WriteLargeSave(const TempDirectory& dir) {
    SqliteKeyValueStore store(dir.Path());
    store.SetInt("Level", 40);
    store.SetInt("Hints", 2);
    Engine::KeyValueTransaction padding(store);  // one commit, not 300 syncs
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
}

// Cut short, as by a copy that ran out of space: the pages at the end are gone.
void WriteTruncatedSave(const TempDirectory& dir) {
    WriteLargeSave(dir);
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    bytes.resize(bytes.size() / 2);
    dir.Write("save.db", bytes);
}

// One page in the middle of the table is all zeros.
void WriteSaveWithZeroedPage(const TempDirectory& dir) {
    WriteLargeSave(dir);
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    const std::size_t pages = bytes.size() / 4096;
    ASSERT_GT(pages, 6u);
    bytes.replace(pages / 2 * 4096, 4096, std::string(4096, '\0'));
    dir.Write("save.db", bytes);
}

// The header says a newer build wrote it, but the header is damaged: the file fails its
// check and must not be kept as a newer save.
void WriteDamagedHeaderClaimingNewer(const TempDirectory& dir) {
    {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("Level", 40);
    }
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    bytes.replace(36, 4, std::string("\0\0\0\x07", 4));  // 7 free pages, none there
    bytes.replace(60, 4, std::string("\0\0\0\x63", 4));  // user version 99
    dir.Write("save.db", bytes);
}

void WriteOtherProgramsDatabase(const TempDirectory& dir) {
    RunSql(dir.Path() / "save.db",
           "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('a', 1);");
}

void WriteSaveWithBrokenHeader(const TempDirectory& dir) {
    {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("Level", 40);
    }
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    bytes.replace(0, 16, "Not SQLite here!");
    dir.Write("save.db", bytes);
}

void WriteSaveWithBrokenPage(const TempDirectory& dir) {
    {
        SqliteKeyValueStore store(dir.Path());
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Scribble over the b-tree pages behind the first one.
    for (std::size_t page = 1; page * 4096 < bytes.size(); ++page) {
        bytes.replace(page * 4096, 64, std::string(64, '\xff'));
    }
    dir.Write("save.db", bytes);
}

// A database whose first page lists no tables although others hold them: it looks like an
// empty database, which would be made a save, but it fails its check. (Found by fuzzing: the
// file was half turned into a save before being moved aside.)
void WriteDatabaseWithEmptiedSchema(const TempDirectory& dir) {
    RunSql(dir.Path() / "save.db",
           "PRAGMA page_size = 1024; CREATE TABLE t (k TEXT PRIMARY KEY, v); "
           "INSERT INTO t VALUES ('a', 1);");
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    ASSERT_GT(bytes.size(), 2048u);
    bytes[100 + 3] = 0;  // the schema page's cell count
    bytes[100 + 4] = 0;
    dir.Write("save.db", bytes);
}

// Marked as our save, intact, but its table is not the save table. (Found by fuzzing: the
// journal was switched to WAL before the table was read, so the file moved aside had changed.)
void WriteSaveWithTableOfAnotherShape(const TempDirectory& dir) {
    RunSql(dir.Path() / "save.db",
           "CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2); "
           "PRAGMA application_id = 1397769286; PRAGMA user_version = 1;");
}

// The table is intact but its key index names a key the table does not hold: the quick check
// passes and every read works, but writes fail as "malformed". (Found by fuzzing.)
void WriteSaveWithDamagedIndex(const TempDirectory& dir) {
    {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("Level", 40);
        store.SetInt("Hints", 2);
    }
    const int root = std::stoi(QueryText(
        dir.Path() / "save.db", "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    const int pageSize = std::stoi(QueryText(dir.Path() / "save.db", "PRAGMA page_size"));
    std::string bytes = TempDirectory::Read(dir.Path() / "save.db");
    const std::size_t page = static_cast<std::size_t>(root - 1) * pageSize;
    const std::size_t at = bytes.find("Hints", page);
    ASSERT_TRUE(at != std::string::npos && at < page + pageSize);
    bytes[at + 4] = 'z';
    dir.Write("save.db", bytes);
}

class UnusableSave : public ::testing::TestWithParam<Damage> {};

TEST_P(UnusableSave, IsMovedAsideAndReportedAndAFreshSaveStarts) {
    TempDirectory dir;
    GetParam().make(dir);
    const std::filesystem::path path = dir.Path() / "save.db";
    const std::string original = TempDirectory::Read(path);

    Engine::ManualClock clock;  // 2023-11-14 22:13:20 UTC
    Capture log;
    const std::filesystem::path asidePath = dir.Path() / "save.db.corrupt-20231114T221320Z";
    {
        SqliteKeyValueStore store(dir.Path(), clock);
        EXPECT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : GetParam().kept) {
            EXPECT_EQ(store.GetInt(key, -1), value) << key << " is carried over";
        }
        if (GetParam().kept.empty()) {
            EXPECT_FALSE(store.HasKey("Level"));
        }
        // The player is told, once, in plain words, where the old file went.
        const std::string notice = store.TakeNotice();
        EXPECT_NE(notice.find("was damaged"), std::string::npos) << notice;
        EXPECT_NE(notice.find(asidePath.string()), std::string::npos) << notice;
        EXPECT_NE(notice.find(GetParam().kept.empty() ? "nothing in it could be read"
                                                      : "What could still be read was kept"),
                  std::string::npos)
            << notice;
        EXPECT_EQ(store.TakeNotice(), "");
        store.SetInt("Level", 3);
    }

    const std::vector<std::filesystem::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], asidePath);
    EXPECT_EQ(TempDirectory::Read(aside[0]), original) << "the old file is kept byte for byte";
    EXPECT_TRUE(log.Contains(Level::Error, path.string()));
    EXPECT_TRUE(log.Contains(Level::Error, "moved to " + aside[0].string()));

    Capture reopenLog;
    SqliteKeyValueStore reopened(dir.Path(), clock);
    EXPECT_EQ(reopened.GetInt("Level"), 3);
    for (const auto& [key, value] : GetParam().kept) {
        if (key != "Level") {
            EXPECT_EQ(reopened.GetInt(key, -1), value) << key << " was saved";
        }
    }
    EXPECT_EQ(reopened.Notice(), "");
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
    EXPECT_TRUE(reopenLog.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SqliteKeyValueStore, UnusableSave,
    ::testing::Values(
        Damage{"Garbage", WriteGarbage, {}}, Damage{"RandomBytes", WriteRandomBytes, {}},
        Damage{"Truncated", WriteTruncatedSave, {{"Level", 40}, {"Hints", 2}}},
        Damage{"PageZeroed", WriteSaveWithZeroedPage, {{"Level", 40}, {"Hints", 2}}},
        Damage{"OtherProgramsDatabase", WriteOtherProgramsDatabase, {}},
        Damage{"BrokenHeader", WriteSaveWithBrokenHeader, {{"Level", 40}}},
        Damage{"DamagedHeaderClaimingNewer", WriteDamagedHeaderClaimingNewer, {{"Level", 40}}},
        Damage{"BrokenPage", WriteSaveWithBrokenPage, {}},
        Damage{"EmptiedSchema", WriteDatabaseWithEmptiedSchema, {}},
        Damage{"TableOfAnotherShape", WriteSaveWithTableOfAnotherShape, {}},
        Damage{"DamagedIndex", WriteSaveWithDamagedIndex, {{"Level", 40}, {"Hints", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteKeyValueStore, ASecondBadSaveInTheSameSecondDoesNotReplaceTheFirst) {
    TempDirectory dir;
    Engine::ManualClock clock;
    dir.Write("save.db", "first bad file");
    { SqliteKeyValueStore store(dir.Path(), clock); }
    dir.Write("save.db", "second bad file");
    { SqliteKeyValueStore store(dir.Path(), clock); }

    const std::vector<std::filesystem::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(TempDirectory::Read(aside[0]), "first bad file");
    EXPECT_EQ(aside[1].filename(), "save.db.corrupt-20231114T221320Z-2");
    EXPECT_EQ(TempDirectory::Read(aside[1]), "second bad file");
}

TEST(SqliteKeyValueStore, WithoutAWritableFolderItKeepsValuesForTheRunAndSaysSo) {
    TempDirectory dir;
    dir.Write("blocker", "a file where the data folder should be");
    Capture log;
    SqliteKeyValueStore store(dir.Path() / "blocker" / "data");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(Level::Error, "memory only"));
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(TempDirectory::Read(dir.Path() / "blocker"),
              "a file where the data folder should be");
}

// A save from an earlier run: Level 40, two hints.
void WriteSave(const TempDirectory& dir) {
    SqliteKeyValueStore store(dir.Path());
    store.SetInt("Level", 40);
    store.SetInt("Hints", 2);
}

// Every file of the save folder with the size and a hash of its bytes, to show that nothing
// was touched.
std::map<std::string, std::string> Snapshot(const TempDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string bytes = TempDirectory::Read(entry.path());
        files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                                  std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// A save the game may not read, may not write, or does not understand is not damaged: it is
// left exactly as it is, the run plays on a copy in memory, the player is told once, and the
// next run that can use the file carries on from it.
struct Obstacle {
    const char* name;
    std::optional<Engine::Testing::AccessVfs::Mode> access;  // simulated permission
    bool newerBuild;
    bool valuesReadable;  // whether the copy in memory holds the saved values
    const char* noticeSays;
    // Another program's hold on the file, for as long as the result lives.
    std::shared_ptr<void> (*hold)(const std::filesystem::path& save) = nullptr;
};

// A connection of another program that has run `sql` on the save, until the result is
// destroyed (what it left open is then rolled back).
std::shared_ptr<void> HoldWithConnection(const std::filesystem::path& save, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    return std::shared_ptr<void>(db, [](void* p) {
        sqlite3_exec(static_cast<sqlite3*>(p), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(static_cast<sqlite3*>(p));
    });
}

// Another program keeps the save locked for itself.
std::shared_ptr<void> HoldExclusively(const std::filesystem::path& save) {
    return HoldWithConnection(save, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
}

class SaveThatCannotBeUsedThisRun : public ::testing::TestWithParam<Obstacle> {};

TEST_P(SaveThatCannotBeUsedThisRun, IsLeftAsItIsAndTheRunPlaysOnACopy) {
    const Obstacle& obstacle = GetParam();
    TempDirectory dir;
    WriteSave(dir);
    if (obstacle.newerBuild) RunSql(dir.Path() / "save.db", "PRAGMA user_version = 99");
    const auto before = Snapshot(dir);
    {
        std::optional<Engine::Testing::AccessVfs> access;
        if (obstacle.access) access.emplace(*obstacle.access);
        std::shared_ptr<void> held;
        if (obstacle.hold) held = obstacle.hold(dir.Path() / "save.db");
        Capture log;
        SqliteKeyValueStore store(dir.Path(), SqliteKeyValueStore::Drive::Pump);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Level", -1), obstacle.valuesReadable ? 40 : -1);
        EXPECT_TRUE(log.Contains(Level::Error, (dir.Path() / "save.db").string()));
        EXPECT_TRUE(log.Contains(Level::Error, "left as it is"));
        // The banner says why, and where the save is.
        const std::string notice = store.Notice();
        EXPECT_NE(notice.find(obstacle.noticeSays), std::string::npos) << notice;
        EXPECT_NE(notice.find((dir.Path() / "save.db").string()), std::string::npos) << notice;
        EXPECT_EQ(store.TakeNotice(), notice);
        EXPECT_EQ(store.TakeNotice(), "") << "the player is told once";

        // Play goes on in memory, without a log line per write.
        log.Clear();
        store.SetInt("Level", 41);
        store.SetString("HealthLossTime", "03/07/2024 18:05:09");
        store.DeleteKey("Hints");
        EXPECT_EQ(store.GetInt("Level"), 41);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    // Every file is left byte for byte (SQLite may add its empty side files next to them).
    const auto after = Snapshot(dir);
    for (const auto& [name, content] : before) {
        ASSERT_TRUE(after.contains(name)) << name;
        EXPECT_EQ(after.at(name), content) << name;
    }

    // The next run that can use the file carries on from it.
    if (obstacle.newerBuild) RunSql(dir.Path() / "save.db", "PRAGMA user_version = 1");
    Capture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Level"), 40);
    EXPECT_EQ(store.GetInt("Hints"), 2);
    EXPECT_EQ(store.Notice(), "");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(
    SqliteKeyValueStore, SaveThatCannotBeUsedThisRun,
    ::testing::Values(
        Obstacle{"Unreadable", Engine::Testing::AccessVfs::Mode::Unreadable, false, false,
                 "can't be read right now"},
        Obstacle{"ReadOnly", Engine::Testing::AccessVfs::Mode::ReadOnly, false, true,
                 "is read-only"},
        Obstacle{"InAReadOnlyFolder", Engine::Testing::AccessVfs::Mode::ReadOnlyFolder, false, true,
                 "is read-only"},
        Obstacle{"FromANewerBuild", std::nullopt, true, true, "newer version of the game"},
        Obstacle{"LockedByAnotherProgram", std::nullopt, false, true, "in use by another program",
                 HoldExclusively}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteKeyValueStore, AUsableSaveHasNoNotice) {
    TempDirectory dir;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_EQ(store.Notice(), "");
    EXPECT_EQ(store.TakeNotice(), "");
}

TEST(SqliteKeyValueStore, ARowWhoseValueDoesNotMatchItsTypeIsNamedForWhatItIs) {
    TempDirectory dir;
    WriteSave(dir);
    RunSql(dir.Path() / "save.db",
           "INSERT INTO kv VALUES ('Health', 1, 'three'), ('Odd', 7, 1), "
           "('Bad\x01key', 3, 5)");
    Capture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("Health"));
    EXPECT_EQ(store.GetInt("Level"), 40);
    EXPECT_TRUE(log.Contains(
        Level::Warning, "\"Health\" as an integer but its value is text; it reads as missing"));
    EXPECT_TRUE(log.Contains(Level::Warning, "\"Odd\" with an unknown type 7"));
    // The key is the file's bytes: the log spells the control character out.
    EXPECT_TRUE(log.Contains(Level::Warning, "\"Bad\x01key\" as text but its value is an integer"));
}

}  // namespace

namespace {

// The disk fills up, or another program holds the save's write lock, while the game plays:
// the writer keeps what it could not write, tries again, tells the player once, and saves it
// all when it can. The frame never waits: these commits do not wait for the lock at all.
struct PlayObstacle {
    const char* name;
    // Starts the trouble; it ends when the result is destroyed.
    std::shared_ptr<void> (*start)(const std::filesystem::path& save);
};

std::shared_ptr<void> FillTheDisk(const std::filesystem::path&) {
    Engine::Testing::FullDiskVfs::Full() = true;
    return std::shared_ptr<void>(nullptr,
                                 [](void*) { Engine::Testing::FullDiskVfs::Full() = false; });
}

std::shared_ptr<void> HoldTheWriteLock(const std::filesystem::path& save) {
    return HoldWithConnection(save, "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('Other', 1, 1);");
}

class WritesRefusedDuringPlay : public ::testing::TestWithParam<PlayObstacle> {};

TEST_P(WritesRefusedDuringPlay, AreRetriedToldOnceAndSavedWhenTheyCanBe) {
    TempDirectory dir;
    WriteSave(dir);
    const std::filesystem::path save = dir.Path() / "save.db";
    Engine::Testing::FullDiskVfs disk(false);  // the file system the store's connection uses
    Capture log;
    SqliteKeyValueStore store(dir.Path(), SqliteKeyValueStore::Drive::Pump);
    ASSERT_TRUE(store.IsPersistent());
    const SaveWriter::Clock::time_point t0{};
    store.Pump(t0);  // ready to write before the trouble starts
    EXPECT_EQ(store.TakeNotice(), "");

    std::shared_ptr<void> trouble = GetParam().start(save);
    {
        Engine::KeyValueTransaction win(store);
        store.SetInt("Current_Level", 41);
        store.RaiseInt("Level", 41);
    }
    EXPECT_EQ(store.GetInt("Level"), 41) << "the game reads its own writes at once";
    store.Pump(t0);
    store.Pump(t0 + std::chrono::milliseconds(50));
    EXPECT_EQ(store.TakeNotice(), "") << "two failures are only retried";
    store.Pump(t0 + std::chrono::milliseconds(300));
    EXPECT_EQ(store.TakeNotice(),
              "Your progress can't be saved right now. The game goes on and saves it as soon as "
              "it can.");
    EXPECT_EQ(store.TakeNotice(), "") << "told once";
    EXPECT_TRUE(log.Contains(Level::Error, save.string()));
    store.SetInt("Health", 4);
    EXPECT_EQ(store.Writer()->Waiting(), 3u);

    trouble.reset();
    store.Pump(t0 + std::chrono::milliseconds(1300));
    EXPECT_EQ(store.Writer()->Waiting(), 0u);
    EXPECT_FALSE(store.Writer()->Failing());
    EXPECT_EQ(QueryText(save, "SELECT value FROM kv WHERE key = 'Level'"), "41");
    EXPECT_EQ(QueryText(save, "SELECT value FROM kv WHERE key = 'Current_Level'"), "41");
    EXPECT_EQ(QueryText(save, "SELECT value FROM kv WHERE key = 'Health'"), "4");
    EXPECT_EQ(QueryText(save, "SELECT count(*) FROM kv WHERE key = 'Other'"), "0");
    EXPECT_EQ(store.TakeNotice(), "") << "the same cause is not told twice";
}

INSTANTIATE_TEST_SUITE_P(SqliteKeyValueStore, WritesRefusedDuringPlay,
                         ::testing::Values(PlayObstacle{"FullDisk", FillTheDisk},
                                           PlayObstacle{"WriteLockHeldByAnotherConnection",
                                                        HoldTheWriteLock}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteKeyValueStore, ADiskFullBeforeTheFirstSaveKeepsTheRunInMemoryAndSaysSo) {
    TempDirectory dir;
    Engine::Testing::FullDiskVfs full(true);
    Capture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);
    const std::string notice = store.TakeNotice();
    EXPECT_NE(notice.find("Progress can't be saved on this device right now"), std::string::npos)
        << notice;
    EXPECT_NE(notice.find(dir.Path().string()), std::string::npos) << notice;
    EXPECT_TRUE(log.Contains(Level::Error, "memory only"));
}

TEST(SqliteKeyValueStore, ASecondGameOnTheSameFolderPlaysOnACopyAndNeverWritesTheSave) {
    TempDirectory dir;
    auto first =
        std::make_unique<SqliteKeyValueStore>(dir.Path(), SqliteKeyValueStore::Drive::Worker);
    first->SetInt("Level", 3);
    ASSERT_TRUE(first->Flush());
    {
        Capture log;
        SqliteKeyValueStore second(dir.Path());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_EQ(second.GetInt("Level"), 3) << "it plays on what the first one saved";
        const std::string notice = second.TakeNotice();
        EXPECT_NE(notice.find("already open on this data folder"), std::string::npos) << notice;
        EXPECT_NE(notice.find(dir.Path().string()), std::string::npos) << notice;
        EXPECT_TRUE(log.Contains(Level::Error, "Another copy of the game"));
        second.SetInt("Level", 2);
        second.SetInt("Hints", 0);
        first->SetInt("Hints", 5);
        ASSERT_TRUE(first->Flush());
    }
    first.reset();
    Capture log;
    SqliteKeyValueStore next(dir.Path());
    EXPECT_TRUE(next.IsPersistent());
    EXPECT_EQ(next.GetInt("Level"), 3);
    EXPECT_EQ(next.GetInt("Hints"), 5);
    EXPECT_EQ(next.Notice(), "");
}

TEST(SqliteKeyValueStore, RaisingAnIntegerComparesWithTheFileNotWithWhatThisRunRead) {
    TempDirectory dir;
    WriteSave(dir);  // Level 40
    SqliteKeyValueStore store(dir.Path());
    // Something else wrote a higher level after this run read the save.
    RunSql(store.Path(), "UPDATE kv SET value = 45 WHERE key = 'Level'");
    store.RaiseInt("Level", 42);
    EXPECT_EQ(store.GetInt("Level"), 42);
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'Level'"), "45");
    store.RaiseInt("Level", 50);
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'Level'"), "50");
    // A missing key, or one that holds text, takes the value.
    store.SetString("Current_Level", "seven");
    store.RaiseInt("Current_Level", 2);
    store.RaiseInt("New", -3);
    EXPECT_EQ(store.GetInt("Current_Level"), 2);
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'Current_Level'"), "2");
    EXPECT_EQ(QueryText(store.Path(), "SELECT value FROM kv WHERE key = 'New'"), "-3");
}

TEST(SqliteKeyValueStore, SavedIntegersBeyondAnIntAreClampedWithALineNotCut) {
    TempDirectory dir;
    WriteSave(dir);
    RunSql(dir.Path() / "save.db",
           "INSERT INTO kv VALUES ('Big', 1, 1099511627781), ('Small', 1, -1099511627781)");
    Capture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("Small"), std::numeric_limits<int>::min());
    EXPECT_TRUE(log.Contains(Level::Warning, "\"Big\" = 1099511627781"));
    EXPECT_TRUE(log.Contains(Level::Warning, "\"Small\" = -1099511627781"));
}

TEST(SqliteKeyValueStore, AStepReachesTheFileWholeWhenItsTransactionEnds) {
    TempDirectory dir;
    SqliteKeyValueStore store(dir.Path());
    const auto count = [&] {
        return QueryText(store.Path(),
                         "SELECT count(*) FROM kv WHERE key IN ('HealthLossTime', 'Health')");
    };
    {
        Engine::KeyValueTransaction loss(store);
        store.SetString("HealthLossTime", "03/07/2024 18:05:09");
        {
            Engine::KeyValueTransaction inner(store);
            store.SetInt("Health", 4);
        }
        EXPECT_EQ(store.GetInt("Health"), 4);
        EXPECT_EQ(count(), "0") << "nothing is written before the outermost transaction ends";
    }
    EXPECT_EQ(count(), "2");
}

}  // namespace
