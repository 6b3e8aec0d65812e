#include "engine/storage/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/SavePlatform.h"

namespace Engine {

namespace {

// Marks a database as one of our saves ("SPDF"), so that another program's database that
// happens to sit at our path is never mistaken for a save and written into.
constexpr int ApplicationId = 0x53504446;
constexpr int SchemaVersion = 1;

// How a value's type is written next to it.
enum class StoredType : int { Int = 1, Float = 2, String = 3 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Why a database could not be used, and whether moving it aside can help. Only a file that
// is plainly not a save of ours is moved; every other kind is left exactly as it is, since a
// later run (with the permission back, or the newer build) can still carry on from it.
struct OpenFailure {
    enum class Kind {
        Damaged,       // not a database, failed its check, or not ours: move it aside
        Busy,          // locked by another process
        Inaccessible,  // the game may not read or write it (permissions, I/O errors)
        ReadOnly,      // readable, but the game may not write it
        Newer,         // written by a newer build of the game
    };
    Kind kind;
    std::string reason;
};

OpenFailure::Kind KindOf(int code) {
    switch (code & 0xff) {
        // What a readable file with the wrong contents gives: not a database, a damaged one,
        // or one whose save table is missing or of another shape.
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_FORMAT:
        case SQLITE_RANGE:
            return OpenFailure::Kind::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenFailure::Kind::Busy;
        default:
            return OpenFailure::Kind::Inaccessible;
    }
}

// What the player is told when this run's progress will not be kept, naming the file.
std::string NoticeFor(OpenFailure::Kind kind, const std::filesystem::path& path) {
    switch (kind) {
        case OpenFailure::Kind::Inaccessible:
            return fmt::format(
                "Your saved progress can't be read right now ({}). It is kept "
                "safe, but this session will not be saved.",
                path.string());
        case OpenFailure::Kind::ReadOnly:
            return fmt::format(
                "Your saved progress can't be updated right now (the save {} is "
                "read-only). It is kept safe, but this session will not be saved.",
                path.string());
        case OpenFailure::Kind::Newer:
            return fmt::format(
                "Your saved progress comes from a newer version of the game ({}). "
                "It is kept safe, but this session will not be saved.",
                path.string());
        case OpenFailure::Kind::Busy:
            return fmt::format(
                "Your saved progress is in use by another program right now ({}). "
                "It is kept safe, but this session will not be saved.",
                path.string());
        case OpenFailure::Kind::Damaged:
            break;
    }
    return fmt::format(
        "Progress can't be saved on this device right now ({}); this session "
        "will not be saved.",
        path.parent_path().string());
}

std::string DamagedNotice(const std::filesystem::path& aside, std::size_t kept) {
    if (kept == 0) {
        return fmt::format(
            "Your saved progress was damaged and nothing in it could be read, so "
            "the game starts over. The damaged file was moved to {}.",
            aside.string());
    }
    return fmt::format(
        "Your saved progress was damaged. What could still be read was kept; the "
        "damaged file was moved to {}.",
        aside.string());
}

constexpr std::string_view NotKeptNotice =
    "This browser does not let the game keep your progress, so it lasts only while this page "
    "is open.";

constexpr std::string_view WriteFailureNotice =
    "Your progress can't be saved right now. The game goes on and saves it as soon as it can.";

const char* TypeName(int storedType) {
    switch (storedType) {
        case 1:
            return "an integer";
        case 2:
            return "a float";
        case 3:
            return "text";
        default:
            return nullptr;
    }
}

const char* ColumnName(int column) {
    switch (column) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a float";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "binary data";
        default:
            return "nothing";
    }
}

std::string UtcStamp(const IClock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The bytes of the database file at `path`, read through SQLite's file system for reading
// only (so with the same permissions as SQLite itself); empty when it cannot be read.
std::string ReadThroughVfs(const std::filesystem::path& path) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return {};
    sqlite3_filename name = sqlite3_create_filename(path.c_str(), "", "", 0, nullptr);
    std::vector<std::max_align_t> space(
        static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    int flags = 0;
    std::string bytes;
    if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) ==
        SQLITE_OK) {
        sqlite3_int64 size = 0;
        if (file->pMethods->xFileSize(file, &size) == SQLITE_OK && size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (file->pMethods->xRead(file, bytes.data(), static_cast<int>(size), 0) != SQLITE_OK) {
                bytes.clear();
            }
        }
    }
    if (file->pMethods) file->pMethods->xClose(file);
    sqlite3_free_filename(name);
    return bytes;
}

// Reads the rows of `rows` (key, type, value) into `values` until the end or the first
// error; returns SQLite's last result code (SQLITE_DONE at the end).
int ReadRows(sqlite3_stmt* rows, MemoryKeyValueStore& values) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const std::string key(keyText ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        const int type = sqlite3_column_int(rows, 1);
        const int column = sqlite3_column_type(rows, 2);
        if (type == static_cast<int>(StoredType::Int) && column == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(rows, 2);
            const int clamped = static_cast<int>(std::clamp<sqlite3_int64>(
                value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            if (clamped != value) {
                Log::Warning(
                    "The save holds \"{}\" = {}, beyond what the game counts; it reads "
                    "as {}",
                    key, value, clamped);
            }
            values.SetInt(key, clamped);
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_FLOAT) {
            values.SetFloat(key, static_cast<float>(sqlite3_column_double(rows, 2)));
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_NULL) {
            // SQLite keeps no NaN: a NaN written as a REAL reads back as NULL.
            values.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
        } else if (type == static_cast<int>(StoredType::String) && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
            values.SetString(
                key, std::string_view(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(rows, 2))));
        } else if (const char* expected = TypeName(type)) {
            // Left in the file untouched; it reads as missing.
            Log::Warning("The save holds \"{}\" as {} but its value is {}; it reads as missing",
                         key, expected, ColumnName(column));
        } else {
            Log::Warning("The save holds \"{}\" with an unknown type {}; it reads as missing", key,
                         type);
        }
    }
    return rc;
}

// What can still be read from the damaged save `bytes`: its rows, read from a copy in memory
// whose header's fixed parts are put right, from the front and from the back, so that a damaged
// page loses only the rows on it. The file itself is never opened by SQLite.
MemoryKeyValueStore Salvage(const std::string& bytes) {
    MemoryKeyValueStore values;
    constexpr std::string_view Magic("SQLite format 3\0", 16);
    if (bytes.size() < 512) return values;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return values;
    std::memcpy(copy, bytes.data(), bytes.size());
    std::memcpy(copy, Magic.data(), Magic.size());
    copy[18] = 1;  // legacy journal: a copy in memory has no WAL beside it
    copy[19] = 1;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        sqlite3_free(copy);
        return values;
    }
    Connection db(raw);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(raw, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        return values;
    }
    // Reads what it can of a file shorter than its header says (cut short) instead of
    // refusing it.
    sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    for (const char* sql : {"SELECT key, type, value FROM kv ORDER BY rowid",
                            "SELECT key, type, value FROM kv ORDER BY rowid DESC"}) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &rows, nullptr) != SQLITE_OK) break;
        Statement statement(rows);
        // The second pass only adds what the first could not reach.
        MemoryKeyValueStore read;
        ReadRows(rows, read);
        for (const auto& [key, value] : read.Values()) {
            if (!values.HasKey(key)) values.Set(key, value);
        }
    }
    return values;
}

}  // namespace

// One open save database with its prepared statements: read on opening, then written only by
// the writer's commits.
class SqliteKeyValueStore::Database final : public ISaveSink {
public:
    // Opens `path` (creating an empty file when there is none) and loads every value into
    // `values`. With `prepareNow` the file is also made ready for writing (a new save gets its
    // table); otherwise that waits for the first commit, so that it runs on the writer.
    // Returns the database, or why it cannot be used.
    // `waitForLocks`: whether a commit may wait a moment for another program's lock (only
    // where it runs on a thread of its own).
    static std::unique_ptr<Database> Open(const std::filesystem::path& path,
                                          MemoryKeyValueStore& values, bool prepareNow,
                                          bool waitForLocks, std::optional<OpenFailure>& failure);

    std::optional<std::string> Commit(std::span<const SaveChange> changes) override;

private:
    std::optional<std::string> CommitInFile(std::span<const SaveChange> changes);
    Database(Connection db, std::filesystem::path path, bool waitForLocks)
        : _db(std::move(db)), _path(std::move(path)), _waitForLocks(waitForLocks) {}

    bool Execute(const char* sql);
    std::optional<long long> QueryInteger(const char* sql);
    std::optional<std::string> QueryText(const char* sql);
    Statement Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    bool Apply(const SaveChange& change);
    OpenFailure Failure(std::string_view what) const;
    std::optional<OpenFailure> Check();
    std::optional<OpenFailure> CheckIntegrity();
    std::optional<OpenFailure> Load(MemoryKeyValueStore& values);
    std::optional<OpenFailure> PrepareForWriting();

    Connection _db;
    std::filesystem::path _path;
    bool _waitForLocks = false;
    bool _isNew = false;
    bool _prepared = false;
    Statement _upsert;
    Statement _raise;
    Statement _delete;
    Statement _deleteAll;
};

OpenFailure SqliteKeyValueStore::Database::Failure(std::string_view what) const {
    return {KindOf(sqlite3_extended_errcode(_db.get())),
            fmt::format("{}: {}", what, sqlite3_errmsg(_db.get()))};
}

bool SqliteKeyValueStore::Database::Execute(const char* sql) {
    return sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement SqliteKeyValueStore::Database::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

std::optional<long long> SqliteKeyValueStore::Database::QueryInteger(const char* sql) {
    Statement statement = Prepare(sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

std::optional<std::string> SqliteKeyValueStore::Database::QueryText(const char* sql) {
    Statement statement = Prepare(sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return std::string(text ? text : "");
}

bool SqliteKeyValueStore::Database::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

std::optional<OpenFailure> SqliteKeyValueStore::Database::CheckIntegrity() {
    // The full check, not quick_check: that one does not compare the key index with the
    // table, and a save whose index is damaged opens and reads fine but fails every write.
    // A save holds a few dozen values, so the full check costs next to nothing.
    std::optional<std::string> integrity = QueryText("PRAGMA integrity_check");
    if (!integrity) return Failure("cannot check the database");
    if (*integrity != "ok") {
        // The report can run to many lines; its start says enough for the log.
        std::string report = integrity->substr(0, 200);
        std::replace(report.begin(), report.end(), '\n', ' ');
        return OpenFailure{OpenFailure::Kind::Damaged,
                           fmt::format("the database is damaged: {}", report)};
    }
    return std::nullopt;
}

// Makes sure the file is an intact save of ours, or an empty file that is to become one.
// Reads only: nothing here changes the file.
std::optional<OpenFailure> SqliteKeyValueStore::Database::Check() {
    // The first read of the file: this is where "file is not a database" shows.
    std::optional<long long> applicationId = QueryInteger("PRAGMA application_id");
    if (!applicationId) return Failure("cannot read the database header");
    std::optional<long long> objects = QueryInteger("SELECT count(*) FROM sqlite_master");
    if (!objects) return Failure("cannot read the database schema");

    if (*applicationId == 0 && *objects == 0) {
        // A new file (or an empty database). An existing database is made a save only once it
        // has passed its check, so that a damaged file is moved aside as it was, not half
        // turned into a save.
        std::optional<long long> pages = QueryInteger("PRAGMA page_count");
        if (!pages) return Failure("cannot read the database size");
        if (*pages > 0) {
            if (std::optional<OpenFailure> damage = CheckIntegrity()) return damage;
        }
        _isNew = true;
        return std::nullopt;
    }

    if (*applicationId != ApplicationId) {
        return OpenFailure{OpenFailure::Kind::Damaged,
                           fmt::format("not a save of this game (application id {:#x}, {} "
                                       "schema objects)",
                                       *applicationId, *objects)};
    }
    // The check comes before the version: a damaged header may claim any version, and a
    // damaged file must not be kept as if a newer build had written it.
    if (std::optional<OpenFailure> damage = CheckIntegrity()) return damage;
    std::optional<long long> version = QueryInteger("PRAGMA user_version");
    if (!version) return Failure("cannot read the save version");
    if (*version > SchemaVersion) {
        // A save from a newer build: left alone, it stays intact for that build.
        return OpenFailure{
            OpenFailure::Kind::Newer,
            fmt::format("save version {} is newer than this game's {}", *version, SchemaVersion)};
    }
    if (sqlite3_db_readonly(_db.get(), "main") == 1) {
        return OpenFailure{OpenFailure::Kind::ReadOnly, "the file may be read but not written"};
    }
    return std::nullopt;
}

std::optional<OpenFailure> SqliteKeyValueStore::Database::Load(MemoryKeyValueStore& values) {
    Statement rows = Prepare("SELECT key, type, value FROM kv");
    if (!rows) return Failure("cannot read the save table");
    if (ReadRows(rows.get(), values) != SQLITE_DONE) return Failure("cannot read the saved values");
    return std::nullopt;
}

std::optional<OpenFailure> SqliteKeyValueStore::Database::PrepareForWriting() {
    // The journal first, it needs no open transaction; then a new save's schema and its marks
    // in one transaction. The file is known to be a save this build can use (or empty) by now.
    const std::string_view journal = SavePlatform::JournalMode();
    const std::string setMode = fmt::format("PRAGMA journal_mode={}", journal);
    std::optional<std::string> mode = QueryText(setMode.c_str());
    // SQLite names the mode it is in in lower case.
    const bool switched =
        mode &&
        std::equal(mode->begin(), mode->end(), journal.begin(), journal.end(), [](char a, char b) {
            return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
        });
    if (!switched) {
        return Failure(fmt::format("cannot switch the journal to {}", journal));
    }
    if (_isNew) {
        const std::string create = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
            "PRAGMA application_id = {};"
            "PRAGMA user_version = {};"
            "COMMIT;",
            ApplicationId, SchemaVersion);
        if (!Execute(create.c_str())) {
            OpenFailure failure = Failure("cannot create the save table");
            Execute("ROLLBACK");
            return failure;
        }
        _isNew = false;
    }
    sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!Execute("PRAGMA synchronous=FULL")) return Failure("cannot set synchronous=FULL");
    _upsert = Prepare(
        "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    // The larger of the two, compared in the file: another copy of the game may have saved a
    // higher value since this run read it.
    _raise = Prepare(
        "INSERT INTO kv (key, type, value) VALUES (?1, 1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET type = 1, value = CASE WHEN kv.type = 1 AND "
        "typeof(kv.value) = 'integer' AND kv.value > excluded.value THEN kv.value ELSE "
        "excluded.value END");
    _delete = Prepare("DELETE FROM kv WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM kv");
    if (!_upsert || !_raise || !_delete || !_deleteAll) {
        return Failure("cannot prepare the save statements");
    }
    // Off the main thread a lock held by another program may be waited for; elsewhere the
    // writer tries again later instead.
    sqlite3_busy_timeout(_db.get(), _waitForLocks ? 1000 : 0);
    _prepared = true;
    return std::nullopt;
}

std::unique_ptr<SqliteKeyValueStore::Database> SqliteKeyValueStore::Database::Open(
    const std::filesystem::path& path, MemoryKeyValueStore& values, bool prepareNow,
    bool waitForLocks, std::optional<OpenFailure>& failure) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK) {
        failure = OpenFailure{KindOf(rc), fmt::format("cannot open: {}", raw ? sqlite3_errmsg(raw)
                                                                             : sqlite3_errstr(rc))};
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Closing a connection checkpoints the journal into the file. Until the file is known to
    // be a save this build can use, nothing may change it, so that is off.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another program may hold the file for a moment; wait a little, as this runs before the
    // first frame (not at all where a commit would not wait either).
    sqlite3_busy_timeout(raw, waitForLocks ? 250 : 0);

    std::unique_ptr<Database> db(new Database(std::move(connection), path, waitForLocks));
    if ((failure = db->Check())) {
        // A save this run may only look at: play on a copy of what it holds, if it reads.
        if (failure->kind == OpenFailure::Kind::ReadOnly ||
            failure->kind == OpenFailure::Kind::Newer) {
            MemoryKeyValueStore copy;
            if (!db->Load(copy)) values = std::move(copy);
        }
        return nullptr;
    }
    MemoryKeyValueStore loaded;
    if (!db->_isNew && (failure = db->Load(loaded))) return nullptr;
    if (prepareNow && (failure = db->PrepareForWriting())) return nullptr;
    values = std::move(loaded);
    return db;
}

bool SqliteKeyValueStore::Database::Apply(const SaveChange& change) {
    switch (change.kind) {
        case SaveChange::Kind::Set: {
            sqlite3_stmt* statement = _upsert.get();
            sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()),
                              SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&change.value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Int));
                sqlite3_bind_int64(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&change.value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Float));
                sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(change.value);
                sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::String));
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
            return Run(statement);
        }
        case SaveChange::Kind::Raise:
            sqlite3_bind_text(_raise.get(), 1, change.key.data(),
                              static_cast<int>(change.key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(_raise.get(), 2, std::get<int>(change.value));
            return Run(_raise.get());
        case SaveChange::Kind::Delete:
            sqlite3_bind_text(_delete.get(), 1, change.key.data(),
                              static_cast<int>(change.key.size()), SQLITE_STATIC);
            return Run(_delete.get());
        case SaveChange::Kind::DeleteAll:
            return Run(_deleteAll.get());
    }
    return false;
}

std::optional<std::string> SqliteKeyValueStore::Database::Commit(
    std::span<const SaveChange> changes) {
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::string> failure = CommitInFile(changes);
    if (!failure) {
        SavePlatform::Committed(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    return failure;
}

std::optional<std::string> SqliteKeyValueStore::Database::CommitInFile(
    std::span<const SaveChange> changes) {
    const auto reason = [this](std::string_view what) {
        return fmt::format("{} {}: {}", what, _path.string(), sqlite3_errmsg(_db.get()));
    };
    if (!_prepared) {
        if (std::optional<OpenFailure> failure = PrepareForWriting()) {
            return fmt::format("{} ({})", _path.string(), failure->reason);
        }
    }
    if (changes.empty()) return std::nullopt;
    if (changes.size() == 1) {
        // One statement is a transaction of its own.
        if (!Apply(changes.front())) return reason("cannot write");
        return std::nullopt;
    }
    if (!Execute("BEGIN IMMEDIATE")) return reason("cannot start writing");
    for (const SaveChange& change : changes) {
        if (!Apply(change)) {
            std::string failure = reason("cannot write");
            Execute("ROLLBACK");
            return failure;
        }
    }
    if (!Execute("COMMIT")) {
        std::string failure = reason("cannot commit");
        Execute("ROLLBACK");
        return failure;
    }
    return std::nullopt;
}

// The data folder's lock: one game per folder.
class SqliteKeyValueStore::FolderLock {
public:
    enum class State { Held, HeldByAnother, Unavailable };

    explicit FolderLock(const std::filesystem::path& path) {
        _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (_fd < 0) {
            // A folder the game may not write: no other copy can write its save either.
            _state = State::Unavailable;
            return;
        }
        if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
            _state = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
            ::close(_fd);
            _fd = -1;
        }
    }
    ~FolderLock() {
        if (_fd >= 0) ::close(_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return _state; }

private:
    int _fd = -1;
    State _state = State::Held;
};

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& dataDir, Drive drive)
    : SqliteKeyValueStore(dataDir, SystemClock{}, drive) {}

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& dataDir, const IClock& clock,
                                         Drive drive)
    : _dataDir(dataDir), _path(dataDir / FileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Open(clock, SavePlatform::Drive(drive));
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    HandStep();
    // The writer commits what waits and closes the file before the folder's lock goes.
    _writer.reset();
}

void SqliteKeyValueStore::OpenCopy() {
    std::optional<OpenFailure> failure;
    MemoryKeyValueStore copy;
    if (Database::Open(_path, copy, false, false, failure)) _cache = std::move(copy);
    _notice = fmt::format(
        "The game is already open on this data folder ({}). This copy plays on "
        "its own and will not save its progress.",
        _dataDir.string());
    Log::Error(
        "Another copy of the game is using the data folder {}; this run plays on a copy in "
        "memory ({} values) that will not be saved",
        _dataDir.string(), _cache.Count());
}

void SqliteKeyValueStore::Open(const IClock& clock, Drive drive) {
    _lock = std::make_unique<FolderLock>(_dataDir / LockFileName);
    if (_lock->GetState() == FolderLock::State::HeldByAnother) {
        OpenCopy();
        return;
    }
    const bool prepareNow = drive == Drive::AtOnce;
    const bool waitForLocks = drive != Drive::Pump;
    std::optional<OpenFailure> failure;
    if (std::unique_ptr<Database> db =
            Database::Open(_path, _cache, prepareNow, waitForLocks, failure)) {
        _writer = std::make_unique<SaveWriter>(std::move(db), drive);
        if (!SavePlatform::DataFolderKept()) {
            _notice = std::string(NotKeptNotice);
            Log::Error(
                "The page cannot keep the data folder {}; this run's progress lasts only "
                "while the page is open",
                _dataDir.string());
        }
        return;
    }

    if (failure->kind != OpenFailure::Kind::Damaged || !Exists(_path)) {
        // SQLite may refuse a file it could still read (no journal can be made next to it):
        // a copy in memory of its bytes still gives the player their progress.
        if (_cache.Count() == 0 && Exists(_path)) {
            _cache = Salvage(ReadThroughVfs(_path));
            // Read but not opened: to the player that is a save that can't be updated.
            if (_cache.Count() > 0 && failure->kind == OpenFailure::Kind::Inaccessible) {
                failure->kind = OpenFailure::Kind::ReadOnly;
            }
        }
        _notice = NoticeFor(Exists(_path) ? failure->kind : OpenFailure::Kind::Damaged, _path);
        if (!Exists(_path)) {
            Log::Error("Cannot start a save at {} ({}); this run keeps its progress in memory only",
                       _path.string(), failure->reason);
        } else {
            Log::Error(
                "The save {} cannot be used by this run ({}). It is left as it is, and this run "
                "plays on a copy in memory ({} values) that will not be saved",
                _path.string(), failure->reason, _cache.Count());
        }
        return;
    }

    // Move the file aside under a name nobody uses yet, with its journal files, so that a
    // stale journal is never replayed into the fresh save.
    const std::string stamp = UtcStamp(clock);
    std::filesystem::path aside = WithSuffix(_path, ".corrupt-" + stamp);
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n) {
        aside = WithSuffix(_path, fmt::format(".corrupt-{}-{}", stamp, n));
    }
    std::error_code ec;
    std::filesystem::rename(_path, aside, ec);
    if (ec) {
        _notice = NoticeFor(OpenFailure::Kind::Inaccessible, _path);
        Log::Error(
            "The save {} cannot be used ({}) and cannot be moved aside ({}); this run "
            "keeps its progress in memory only",
            _path.string(), failure->reason, ec.message());
        return;
    }
    for (std::string_view journal : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(_path, journal))) {
            std::filesystem::rename(WithSuffix(_path, journal), WithSuffix(aside, journal), ec);
        }
    }
    // What can still be read goes into the fresh save; the old file is only read.
    MemoryKeyValueStore kept = Salvage(ReadThroughVfs(aside));
    Log::Error(
        "The save {} could not be used ({}); it was moved to {} and a new save was started with "
        "the {} value(s) that could still be read",
        _path.string(), failure->reason, aside.string(), kept.Count());
    _notice = DamagedNotice(aside, kept.Count());

    MemoryKeyValueStore fresh;
    std::unique_ptr<Database> db = Database::Open(_path, fresh, prepareNow, waitForLocks, failure);
    _cache = std::move(kept);
    if (!db) {
        Log::Error(
            "Cannot start a new save at {} ({}); this run keeps its progress in memory "
            "only",
            _path.string(), failure->reason);
        return;
    }
    _writer = std::make_unique<SaveWriter>(std::move(db), drive);
    std::vector<SaveChange> carried;
    for (const auto& [key, value] : _cache.Values()) {
        carried.push_back({SaveChange::Kind::Set, key, value});
    }
    _writer->Hand(std::move(carried));
}

std::string SqliteKeyValueStore::Notice() const {
    if (_writer && _writer->Failing()) return std::string(WriteFailureNotice);
    return _notice;
}

std::uint32_t SqliteKeyValueStore::NoticeCount() const {
    return (_notice.empty() ? 0u : 1u) + (_writer && _writer->EverFailed() ? 1u : 0u);
}

void SqliteKeyValueStore::OnCommitted(SaveWriter::CommittedHook hook) {
    if (_writer) _writer->OnCommitted(std::move(hook));
}

void SqliteKeyValueStore::Pump(SaveWriter::Clock::time_point now) {
    if (_writer) _writer->Pump(now);
}

bool SqliteKeyValueStore::Flush() {
    HandStep();
    return !_writer || _writer->Flush();
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return _cache.HasKey(key);
}

int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    return _cache.GetInt(key, defaultValue);
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return _cache.GetFloat(key, defaultValue);
}

std::string SqliteKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    return _cache.GetString(key, defaultValue);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    _cache.SetInt(key, value);
    Change({SaveChange::Kind::Set, std::string(key), value});
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    _cache.SetFloat(key, value);
    Change({SaveChange::Kind::Set, std::string(key), value});
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    _cache.SetString(key, value);
    Change({SaveChange::Kind::Set, std::string(key), std::string(value)});
}

void SqliteKeyValueStore::RaiseInt(std::string_view key, int value) {
    _cache.SetInt(key, std::max(value, _cache.GetInt(key, value)));
    Change({SaveChange::Kind::Raise, std::string(key), value});
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    _cache.DeleteKey(key);
    Change({SaveChange::Kind::Delete, std::string(key), 0});
}

void SqliteKeyValueStore::DeleteAll() {
    _cache.DeleteAll();
    Change({SaveChange::Kind::DeleteAll, {}, 0});
}

void SqliteKeyValueStore::BeginTransaction() {
    ++_transactionDepth;
}

void SqliteKeyValueStore::EndTransaction() {
    if (_transactionDepth > 0 && --_transactionDepth == 0) HandStep();
}

void SqliteKeyValueStore::Change(SaveChange change) {
    if (!_writer) return;
    _step.push_back(std::move(change));
    if (_transactionDepth == 0) HandStep();
}

void SqliteKeyValueStore::HandStep() {
    if (_step.empty() || !_writer) return;
    SavePlatform::StepHanded(_step);
    _writer->Hand(std::move(_step));
    _step.clear();
}

}  // namespace Engine
