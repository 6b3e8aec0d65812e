#include "engine/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Log.h"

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

// What the player is told, once, when this run's progress will not be kept.
std::string NoticeFor(OpenFailure::Kind kind) {
    switch (kind) {
        case OpenFailure::Kind::Inaccessible:
            return "Your saved progress can't be read right now. It is kept safe, but this "
                   "session will not be saved.";
        case OpenFailure::Kind::ReadOnly:
            return "Your saved progress can't be updated right now (the save is read-only). It "
                   "is kept safe, but this session will not be saved.";
        case OpenFailure::Kind::Newer:
            return "Your saved progress comes from a newer version of the game. It is kept "
                   "safe, but this session will not be saved.";
        case OpenFailure::Kind::Busy:
        case OpenFailure::Kind::Damaged:
            break;
    }
    return "Progress can't be saved on this device right now; this session will not be saved.";
}

const char* TypeName(int storedType) {
    switch (storedType) {
        case 1: return "an integer";
        case 2: return "a float";
        case 3: return "text";
        default: return nullptr;
    }
}

const char* ColumnName(int column) {
    switch (column) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "nothing";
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

}  // namespace

// One open save database with its prepared statements.
class SqliteKeyValueStore::Database {
public:
    // Opens `path` (creating an empty save when there is no file) and loads every value into
    // `values`. Returns the database, or why it cannot be used.
    static std::unique_ptr<Database> Open(const std::filesystem::path& path,
                                          MemoryKeyValueStore& values,
                                          std::optional<OpenFailure>& failure);

    bool Upsert(std::string_view key, const MemoryKeyValueStore::Value& value);
    bool Delete(std::string_view key);
    bool DeleteAll();
    std::string LastError() const { return sqlite3_errmsg(_db.get()); }

private:
    explicit Database(Connection db) : _db(std::move(db)) {}

    bool Execute(const char* sql);
    std::optional<long long> QueryInteger(const char* sql);
    std::optional<std::string> QueryText(const char* sql);
    Statement Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    OpenFailure Failure(std::string_view what) const;
    std::optional<OpenFailure> Check();
    std::optional<OpenFailure> CheckIntegrity();
    std::optional<OpenFailure> Load(MemoryKeyValueStore& values);

    Connection _db;
    Statement _upsert;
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

// Makes sure the file is an intact save of ours, turning an empty database into one.
std::optional<OpenFailure> SqliteKeyValueStore::Database::Check() {
    // The first read of the file: this is where "file is not a database" shows.
    std::optional<long long> applicationId = QueryInteger("PRAGMA application_id");
    if (!applicationId) return Failure("cannot read the database header");
    std::optional<long long> objects = QueryInteger("SELECT count(*) FROM sqlite_master");
    if (!objects) return Failure("cannot read the database schema");

    if (*applicationId == 0 && *objects == 0) {
        // A new file (or an empty database): make it a save. An existing database is written
        // into only once it has passed its check, so that a damaged file is moved aside as
        // it was, not half turned into a save.
        std::optional<long long> pages = QueryInteger("PRAGMA page_count");
        if (!pages) return Failure("cannot read the database size");
        if (*pages > 0) {
            if (std::optional<OpenFailure> damage = CheckIntegrity()) return damage;
        }
        // WAL first, it needs no open transaction; then the schema and its marks in one
        // transaction.
        std::optional<std::string> mode = QueryText("PRAGMA journal_mode=WAL");
        if (!mode || *mode != "wal") return Failure("cannot switch the journal to WAL");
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
        return std::nullopt;
    }

    if (*applicationId != ApplicationId) {
        return OpenFailure{OpenFailure::Kind::Damaged,
                           fmt::format("not a save of this game (application id {:#x}, {} "
                                       "schema objects)",
                                       *applicationId, *objects)};
    }
    std::optional<long long> version = QueryInteger("PRAGMA user_version");
    if (!version) return Failure("cannot read the save version");
    if (*version > SchemaVersion) {
        // A save from a newer build: left alone, it stays intact for that build.
        return OpenFailure{
            OpenFailure::Kind::Newer,
            fmt::format("save version {} is newer than this game's {}", *version, SchemaVersion)};
    }
    if (std::optional<OpenFailure> damage = CheckIntegrity()) return damage;
    if (sqlite3_db_readonly(_db.get(), "main") == 1) {
        return OpenFailure{OpenFailure::Kind::ReadOnly, "the file may be read but not written"};
    }
    // The journal is switched to WAL only once the values have been read (see Open): until
    // then the file may still turn out to be unusable and must be moved aside as it is.
    return std::nullopt;
}

std::optional<OpenFailure> SqliteKeyValueStore::Database::Load(MemoryKeyValueStore& values) {
    Statement rows = Prepare("SELECT key, type, value FROM kv");
    if (!rows) return Failure("cannot read the save table");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const std::string key(keyText ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        const int column = sqlite3_column_type(row, 2);
        if (type == static_cast<int>(StoredType::Int) && column == SQLITE_INTEGER) {
            values.SetInt(key, static_cast<int>(sqlite3_column_int64(row, 2)));
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_FLOAT) {
            values.SetFloat(key, static_cast<float>(sqlite3_column_double(row, 2)));
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_NULL) {
            // SQLite keeps no NaN: a NaN written as a REAL reads back as NULL.
            values.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
        } else if (type == static_cast<int>(StoredType::String) && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            values.SetString(
                key, std::string_view(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        } else if (const char* expected = TypeName(type)) {
            // Left in the file untouched; it reads as missing.
            Log::Warning(
                "The save holds \"{}\" as {} but its value is {}; it reads as missing",
                key, expected, ColumnName(column));
        } else {
            Log::Warning("The save holds \"{}\" with an unknown type {}; it reads as missing",
                         key, type);
        }
    }
    if (rc != SQLITE_DONE) return Failure("cannot read the saved values");
    return std::nullopt;
}

std::unique_ptr<SqliteKeyValueStore::Database> SqliteKeyValueStore::Database::Open(
    const std::filesystem::path& path, MemoryKeyValueStore& values,
    std::optional<OpenFailure>& failure) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK) {
        failure = OpenFailure{
            KindOf(rc),
            fmt::format("cannot open: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))};
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Closing a connection checkpoints the journal into the file. Until the file is known to
    // be a save this build can use, nothing may change it, so that is off.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game may hold the file for a moment; wait a little rather than fail.
    sqlite3_busy_timeout(raw, 1000);

    std::unique_ptr<Database> db(new Database(std::move(connection)));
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
    if ((failure = db->Load(loaded))) return nullptr;
    db->_upsert = db->Prepare(
        "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    db->_delete = db->Prepare("DELETE FROM kv WHERE key = ?1");
    db->_deleteAll = db->Prepare("DELETE FROM kv");
    if (!db->_upsert || !db->_delete || !db->_deleteAll) {
        failure = db->Failure("cannot prepare the save statements");
        return nullptr;
    }

    // A save this build can use: only now may anything be written into the file.
    std::optional<std::string> mode = db->QueryText("PRAGMA journal_mode=WAL");
    if (!mode || *mode != "wal") {
        failure = db->Failure("cannot switch the journal to WAL");
        return nullptr;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!db->Execute("PRAGMA synchronous=FULL")) {
        failure = db->Failure("cannot set synchronous=FULL");
        return nullptr;
    }
    values = std::move(loaded);
    return db;
}

bool SqliteKeyValueStore::Database::Upsert(std::string_view key,
                                           const MemoryKeyValueStore::Value& value) {
    sqlite3_stmt* statement = _upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Int));
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Float));
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::String));
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    return Run(statement);
}

bool SqliteKeyValueStore::Database::Delete(std::string_view key) {
    sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Run(_delete.get());
}

bool SqliteKeyValueStore::Database::DeleteAll() {
    return Run(_deleteAll.get());
}

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& dataDir)
    : SqliteKeyValueStore(dataDir, SystemClock{}) {}

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& dataDir, const IClock& clock)
    : _path(dataDir / FileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Open(clock);
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

void SqliteKeyValueStore::Open(const IClock& clock) {
    std::optional<OpenFailure> failure;
    _database = Database::Open(_path, _cache, failure);
    if (_database) return;

    if (failure->kind != OpenFailure::Kind::Damaged) {
        _notice = NoticeFor(failure->kind);
        if (!Exists(_path)) {
            Log::Error("Cannot start a save at {} ({}); this run keeps its progress in memory only",
                       _path.string(), failure->reason);
        } else if (failure->kind == OpenFailure::Kind::Busy) {
            Log::Error(
                "The save {} is in use by another process ({}); this run keeps its progress "
                "in memory only",
                _path.string(), failure->reason);
        } else {
            Log::Error(
                "The save {} cannot be used by this run ({}). It is left as it is, and this run "
                "plays on a copy in memory ({} values) that will not be saved",
                _path.string(), failure->reason, _cache.Count());
        }
        return;
    }
    if (!Exists(_path)) {
        _notice = NoticeFor(failure->kind);
        Log::Error("Cannot start a save at {} ({}); this run keeps its progress in memory only",
                   _path.string(), failure->reason);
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
        _notice = NoticeFor(OpenFailure::Kind::Inaccessible);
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
    Log::Error("The save {} could not be used ({}); it was moved to {} and a new save was started",
               _path.string(), failure->reason, aside.string());

    _cache.DeleteAll();
    _database = Database::Open(_path, _cache, failure);
    if (!_database) {
        _notice = NoticeFor(OpenFailure::Kind::Inaccessible);
        Log::Error(
            "Cannot start a new save at {} ({}); this run keeps its progress in memory "
            "only",
            _path.string(), failure->reason);
    }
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
    Write(key, value);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    _cache.SetFloat(key, value);
    Write(key, value);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    _cache.SetString(key, value);
    Write(key, std::string(value));
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    _cache.DeleteKey(key);
    if (_database && !_database->Delete(key)) {
        Log::Error("Cannot delete \"{}\" from the save {}: {}", key, _path.string(),
                   _database->LastError());
    }
}

void SqliteKeyValueStore::DeleteAll() {
    _cache.DeleteAll();
    if (_database && !_database->DeleteAll()) {
        Log::Error("Cannot clear the save {}: {}", _path.string(), _database->LastError());
    }
}

void SqliteKeyValueStore::Write(std::string_view key, const MemoryKeyValueStore::Value& value) {
    if (_database && !_database->Upsert(key, value)) {
        Log::Error("Cannot save \"{}\" in {}: {}", key, _path.string(), _database->LastError());
    }
}

}  // namespace Engine
