#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace Quorvel::Modules::Delivery {

// The events a client has not delivered yet, oldest first, in a SQLite database of their own
// (WAL, every change one committed transaction), so a crash or a kill loses nothing that was
// written. An empty path keeps the queue in memory. Safe to share between the worker's threads
// (each call holds the queue's lock).
class EventQueue {
public:
    struct Item {
        std::int64_t id;
        std::string body;
    };

    explicit EventQueue(const std::filesystem::path& path);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends in one transaction. False (and a log line) when the database refused.
    bool Append(const std::vector<std::string>& bodies);
    // Up to `count` of the oldest events.
    std::vector<Item> Front(std::size_t count);
    // Removes every event up to and including `lastId` (the end of a batch from Front).
    void RemoveThrough(std::int64_t lastId);
    // Drops the `count` oldest events.
    void DropOldest(std::size_t count);
    std::size_t Count();

private:
    bool Execute(const char* sql);

    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string name;
};

}  // namespace Quorvel::Modules::Delivery
