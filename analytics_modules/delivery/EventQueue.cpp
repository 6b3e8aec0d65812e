/*
 * Stores event bodies as rows of a SQLite table and hands them back in the order they were stored.
 * Every call that works on the rows takes the mutex and goes through OpenLocked, so whichever
 * comes first opens the database. A consumer reads a batch with Front and passes its ids to Remove
 * once it is finished with them; rows that were read but not removed come back at the next Front.
 * When the file cannot be used, a fresh file is tried and then a database in memory, behind the
 * same methods.
 */
#include "analytics_modules/delivery/EventQueue.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

// Resets a prepared statement on every path out.
struct Using {
    sqlite3_stmt* statement;
    // The reset ends the statement's run so it can be bound again, and clearing drops pointers to
    // text that the caller owns.
    ~Using() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

EventQueue::EventQueue(const std::filesystem::path& path)
    : path(path), name(path.empty() ? std::string("memory") : path.string()) {}

void EventQueue::Open() {
    std::lock_guard lock(mutex);
    OpenLocked();
}

std::thread::id EventQueue::OpenedOn() {
    std::lock_guard lock(mutex);
    return openedOn;
}

// The caller must hold the mutex, which is not recursive.
void EventQueue::OpenLocked() {
    if (opened) return;
    // Set before the attempt, so a failed open is not repeated on every call; the statements then
    // stay null, and the other methods test for that.
    opened = true;
    openedOn = std::this_thread::get_id();
    if (path.empty()) {
        OpenFile(":memory:");
        return;
    }
    std::error_code ignored;
    // A failure here shows up as a failed open just below.
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (OpenFile(path.string())) return;
    // Not a queue we can use: keep the file for whoever wants to look at it, start afresh.
    Close();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::filesystem::path aside = path.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    // These side files belong to the database that was moved; left in place, SQLite could take
    // them for the new file's own.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
    // Without the rename the damaged file still occupies the path, so only memory is left.
    if (error) {
        Engine::Log::Error(
            "Analytics queue {} is damaged and cannot be moved aside ({}); events "
            "stay in memory",
            name, error.message());
        OpenFile(":memory:");
        return;
    }
    Engine::Log::Warning("Analytics queue {} was damaged: moved aside as {}, a new queue starts",
                         name, aside.string());
    if (!OpenFile(path.string())) {
        Close();
        Engine::Log::Error("Analytics queue {} cannot be created; events stay in memory", name);
        OpenFile(":memory:");
    }
}

EventQueue::~EventQueue() {
    Close();
}

bool EventQueue::OpenFile(const std::string& file) {
    // SQLite usually sets the handle even when opening fails, so after a false return Close still
    // has to release it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Engine::Log::Error("Analytics queue {} cannot be opened: {}", name,
                           db ? sqlite3_errmsg(db) : "out of memory");
        return false;
    }
    // Waits up to 200 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 200);
    // The schema check reads the file: a damaged one fails here, not at the first event.
    return Execute("PRAGMA journal_mode=WAL") && Execute("PRAGMA synchronous=FULL") &&
           Execute(
               "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
               "body TEXT NOT NULL)") &&
           Execute("SELECT COUNT(*) FROM events") && Prepare();
}

// Finalizing and closing accept null, so this works after a partial open and when called twice.
// The statements go first, because sqlite3_close refuses a connection that still has some.
void EventQueue::Close() {
    for (sqlite3_stmt* statement : {insert, front, remove, dropOldest, count}) {
        sqlite3_finalize(statement);
    }
    insert = front = remove = dropOldest = count = nullptr;
    sqlite3_close(db);
    db = nullptr;
}

bool EventQueue::Prepare() {
    const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
               SQLITE_OK;
    };
    // The chain stops at the first failure and leaves the later statements null. Ordering by id is
    // ordering by age, and AUTOINCREMENT never reuses an id, so a late Remove cannot hit a newer
    // event.
    return prepare("INSERT INTO events (body) VALUES (?)", insert) &&
           prepare("SELECT id, body FROM events ORDER BY id LIMIT ?", front) &&
           prepare("DELETE FROM events WHERE id = ?", remove) &&
           prepare("DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)",
                   dropOldest) &&
           prepare("SELECT COUNT(*) FROM events", count);
}

bool EventQueue::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Engine::Log::Error("Analytics queue {}: {}", name, error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return false;
}

bool EventQueue::Append(const std::vector<std::string>& bodies) {
    std::lock_guard lock(mutex);
    OpenLocked();
    if (bodies.empty()) return true;
    // IMMEDIATE takes the write lock at once, so a busy database fails here, before any insert.
    if (!insert || !Execute("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const std::string& body : bodies) {
        // Scoped to one pass: the statement must be reset before the next body is bound.
        // SQLITE_STATIC makes no copy, which holds because the body outlives this binding.
        Using use{insert};
        sqlite3_bind_text(insert, 1, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        Engine::Log::Error("Analytics queue {}: cannot store events: {}", name, sqlite3_errmsg(db));
        Execute("ROLLBACK");
        return false;
    }
    if (Execute("COMMIT")) return true;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
    Execute("ROLLBACK");
    return false;
}

std::vector<EventQueue::Item> EventQueue::Front(std::size_t limit) {
    std::lock_guard lock(mutex);
    OpenLocked();
    std::vector<Item> items;
    if (!front) return items;
    Using use{front};
    sqlite3_bind_int64(front, 1, static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(front) == SQLITE_ROW) {
        // The text is fetched before its size, so the byte count is that of the UTF-8 form just
        // returned.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(front, 1));
        items.push_back({sqlite3_column_int64(front, 0),
                         std::string(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(front, 1)))});
    }
    return items;
}

void EventQueue::Remove(const std::vector<std::int64_t>& ids) {
    std::lock_guard lock(mutex);
    OpenLocked();
    if (ids.empty() || !remove) return;
    // A removal need not wait for the disk: in WAL mode a killed process keeps it, and a power
    // cut can at worst bring back events that were delivered (a repeat, never a loss). Storing
    // keeps synchronous=FULL.
    Execute("PRAGMA synchronous=NORMAL");
    bool ok = Execute("BEGIN IMMEDIATE");
    // Deleting an id that is already gone also ends in SQLITE_DONE, so repeated ids do no harm.
    for (std::size_t i = 0; ok && i < ids.size(); ++i) {
        Using use{remove};
        sqlite3_bind_int64(remove, 1, ids[i]);
        ok = sqlite3_step(remove) == SQLITE_DONE;
    }
    if (ok) ok = Execute("COMMIT");
    if (!ok) {
        Engine::Log::Error("Analytics queue {}: cannot remove events: {}", name,
                           sqlite3_errmsg(db));
        Execute("ROLLBACK");
    }
    // Restored only after the commit or rollback, because SQLite does not change this setting
    // inside a transaction.
    Execute("PRAGMA synchronous=FULL");
}

// A single statement is its own transaction. With 10020 events and n = 20, the 20 lowest ids go
// and 10000 stay; an n above the row count empties the queue.
void EventQueue::DropOldest(std::size_t n) {
    std::lock_guard lock(mutex);
    OpenLocked();
    if (!dropOldest) return;
    Using use{dropOldest};
    sqlite3_bind_int64(dropOldest, 1, static_cast<sqlite3_int64>(n));
    sqlite3_step(dropOldest);
}

// Returns 0 for a failed query as well as for an empty queue, so 0 alone does not prove that
// nothing is stored.
std::size_t EventQueue::Count() {
    std::lock_guard lock(mutex);
    OpenLocked();
    if (!count) return 0;
    Using use{count};
    if (sqlite3_step(count) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(count, 0));
}

}  // namespace Quorvel::Modules::Delivery
