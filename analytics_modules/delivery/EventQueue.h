#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Quorvel::Modules::Delivery {

// The events a client has not delivered yet, oldest first, in a SQLite database of their own
// (WAL, every change one committed transaction), so a crash or a kill loses nothing that was
// written. An empty path keeps the queue in memory. A file that is not a readable queue is
// moved aside (`<name>.corrupt-<time>`) and a fresh queue starts in its place. The statements
// are prepared once. Safe to share between threads (each call holds the queue's lock).
//
// Constructing touches nothing: the file is opened (created, on a first start) by Open, or by
// the first call that needs it, on whichever thread makes it. Creating a database syncs the disk
// some twenty times, so the client's worker opens it, never the main thread.
class EventQueue {
public:
    struct Item {
        std::int64_t id;
        std::string body;
    };

    explicit EventQueue(const std::filesystem::path& path);
    ~EventQueue();
    // Opens the database now, creating it if need be; the next calls find it open.
    void Open();
    // The thread that opened it (a default id until then).
    std::thread::id OpenedOn();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends in one transaction. False (and a log line) when the database refused: nothing
    // of `bodies` was stored.
    bool Append(const std::vector<std::string>& bodies);
    // Up to `count` of the oldest events.
    std::vector<Item> Front(std::size_t count);
    // Removes these events.
    void Remove(const std::vector<std::int64_t>& ids);
    // Drops the `count` oldest events.
    void DropOldest(std::size_t count);
    std::size_t Count();

private:
    void OpenLocked();
    bool OpenFile(const std::string& file);
    void Close();
    bool Execute(const char* sql);
    bool Prepare();

    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* front = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* dropOldest = nullptr;
    sqlite3_stmt* count = nullptr;
    std::filesystem::path path;
    std::string name;
    bool opened = false;
    std::thread::id openedOn;
};

}  // namespace Quorvel::Modules::Delivery
