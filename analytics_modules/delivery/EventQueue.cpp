/*
 * Keeps undelivered events as rows of one SQLite table, whose growing ids give the order of
 * delivery. Append adds a batch as one transaction, Front reads the lowest ids without removing
 * them, and RemoveThrough deletes up to an id, so an event read but not removed comes back from
 * the next Front. DropOldest and Count let a caller hold the table to a size. Execute takes no
 * lock itself, since the methods that use it already hold the mutex.
 */
#include "analytics_modules/delivery/EventQueue.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

// Finalizes on every path out.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    explicit operator bool() const { return handle != nullptr; }
};

}  // namespace

EventQueue::EventQueue(const std::filesystem::path& path)
    : name(path.empty() ? std::string("memory") : path.string()) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::create_directories(path.parent_path(), ignored);
    const std::string file = path.empty() ? std::string(":memory:") : path.string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Engine::Log::Error("Analytics queue {} cannot be opened: {}; events stay in memory", name,
                           db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands out a connection even when opening fails, so it has to be closed;
        // the message above is read first because it belongs to that connection.
        sqlite3_close(db);
        db = nullptr;
        sqlite3_open(":memory:", &db);
    }
    sqlite3_busy_timeout(db, 1000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    // AUTOINCREMENT never gives a removed id out again, even once the table was emptied, so new
    // events sort after all earlier ones.
    Execute("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "body TEXT NOT NULL)");
}

EventQueue::~EventQueue() {
    sqlite3_close(db);
}

bool EventQueue::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Engine::Log::Error("Analytics queue {}: {}", name, error ? error : "unknown error");
    sqlite3_free(error);
    return false;
}

bool EventQueue::Append(const std::vector<std::string>& bodies) {
    std::lock_guard lock(mutex);
    if (bodies.empty()) return true;
    // Takes the write lock up front, so a busy database refuses here, before any row is inserted.
    if (!Execute("BEGIN IMMEDIATE")) return false;
    Statement insert(db, "INSERT INTO events (body) VALUES (?)");
    bool ok = static_cast<bool>(insert);
    for (const std::string& body : bodies) {
        if (!ok) break;
        // SQLITE_STATIC makes no copy: body stays alive until the step and reset below are done
        // with it.
        sqlite3_bind_text(insert.handle, 1, body.data(), static_cast<int>(body.size()),
                          SQLITE_STATIC);
        ok = sqlite3_step(insert.handle) == SQLITE_DONE;
        sqlite3_reset(insert.handle);
    }
    if (!ok) {
        Engine::Log::Error("Analytics queue {}: cannot store events: {}", name, sqlite3_errmsg(db));
        Execute("ROLLBACK");
        return false;
    }
    return Execute("COMMIT");
}

std::vector<EventQueue::Item> EventQueue::Front(std::size_t count) {
    std::lock_guard lock(mutex);
    std::vector<Item> items;
    Statement select(db, "SELECT id, body FROM events ORDER BY id LIMIT ?");
    if (!select) return items;
    sqlite3_bind_int64(select.handle, 1, static_cast<sqlite3_int64>(count));
    while (sqlite3_step(select.handle) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 1));
        items.push_back({sqlite3_column_int64(select.handle, 0),
                         std::string(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 1)))});
    }
    return items;
}

void EventQueue::RemoveThrough(std::int64_t lastId) {
    std::lock_guard lock(mutex);
    // A removal need not wait for the disk: in WAL mode a killed process keeps it, and a power
    // cut can at worst bring back events that were delivered (a repeat, never a loss). Storing
    // keeps synchronous=FULL.
    Execute("PRAGMA synchronous=NORMAL");
    // Events appended since Front have higher ids and stay: with 7, 8 and 9 stored, a lastId of 8
    // leaves 9.
    Statement remove(db, "DELETE FROM events WHERE id <= ?");
    if (remove) sqlite3_bind_int64(remove.handle, 1, lastId);
    if (!remove || sqlite3_step(remove.handle) != SQLITE_DONE) {
        Engine::Log::Error("Analytics queue {}: cannot remove events: {}", name, sqlite3_errmsg(db));
    }
    Execute("PRAGMA synchronous=FULL");
}

void EventQueue::DropOldest(std::size_t count) {
    std::lock_guard lock(mutex);
    // Goes by rank, as the lowest id is rarely 1 after removals: with 41, 42 and 43 stored, a
    // count of 2 deletes 41 and 42.
    Statement drop(db, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)");
    if (!drop) return;
    sqlite3_bind_int64(drop.handle, 1, static_cast<sqlite3_int64>(count));
    sqlite3_step(drop.handle);
}

std::size_t EventQueue::Count() {
    std::lock_guard lock(mutex);
    Statement count(db, "SELECT COUNT(*) FROM events");
    // A failed query also counts as 0, so 0 does not prove that the queue is empty.
    if (!count || sqlite3_step(count.handle) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(count.handle, 0));
}

}  // namespace Quorvel::Modules::Delivery
