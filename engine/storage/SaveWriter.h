#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MemoryKeyValueStore.h"

namespace Engine {

// One change to the save, as the game made it.
struct SaveChange {
    enum class Kind {
        Set,        // key = value
        Raise,      // key = the larger of value and the saved integer
        Delete,     // key removed
        DeleteAll,  // every key removed
    };
    Kind kind = Kind::Set;
    std::string key;
    MemoryKeyValueStore::Value value;
};

// Where the writer's commits go: the save database.
class ISaveSink {
public:
    virtual ~ISaveSink() = default;
    // Applies `changes` in their order in one transaction that is on the disk when this
    // returns nothing; on failure nothing of them is applied and the reason is returned. An
    // empty list only gets the file ready for writing.
    virtual std::optional<std::string> Commit(std::span<const SaveChange> changes) = 0;
};

// Carries the save's changes from the game to the disk. The game hands over each step's
// changes and goes on at once; whoever drives the writer commits them, in order, later steps
// folded into one transaction with earlier ones still waiting (a crash still leaves the save
// at a step boundary). A commit that fails is kept and tried again, at growing intervals; after
// a few failures in a row the writer reports itself as failing until a commit succeeds.
//
// How it is driven is the one thing that differs between platforms:
// - Worker: a thread of its own commits as soon as there is something to commit (the game).
// - Pump: the owner calls Pump() with the time, e.g. once per frame where there are no threads.
// - AtOnce: the commit runs inside Hand(), on the caller's thread (tools, tests).
//
// Steps are numbered 1, 2, ... in the order they are handed over (Handed() is the last one's
// number). Committed() says how many of the first steps are on the disk, and the OnCommitted
// hook hears it after each successful commit: who must know what a crash would keep (a copy of
// the data folder, a test that kills the game) asks this rather than guessing from the time.
class SaveWriter {
public:
    enum class Drive { Worker, Pump, AtOnce };
    using Clock = std::chrono::steady_clock;
    // Called on the committing thread (the worker, or whoever pumps or hands over) once a
    // commit is on the disk, with the number of steps on the disk now. It must not call back
    // into the writer.
    using CommittedHook = std::function<void(std::uint64_t committedSteps)>;

    // Failed attempts in a row after which the writer counts as failing.
    static constexpr int FailuresBeforeFailing = 3;
    // The wait before the next try after the nth failure in a row (the last one repeats).
    static constexpr std::chrono::milliseconds RetryDelays[] = {
        std::chrono::milliseconds(50), std::chrono::milliseconds(250),
        std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)};

    SaveWriter(std::unique_ptr<ISaveSink> sink, Drive drive);
    // Tries once more to commit what is still waiting, says in the log what could not be
    // saved, and closes the sink (on the worker thread when there is one).
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    Drive GetDrive() const { return _drive; }

    // Queues one step's changes and returns its number (see Handed()); an empty step is no
    // step and returns the last one's. Never waits for the disk (except with Drive::AtOnce).
    std::uint64_t Hand(std::vector<SaveChange> step);
    // Drive::Pump: commits what is waiting when its time has come at `now`.
    void Pump(Clock::time_point now);
    // Commits what is waiting now, whatever the retry schedule says, and waits for that;
    // true when nothing is left waiting. For tests and tools, never in a frame.
    bool Flush();

    // Whether the last few commits in a row failed (see FailuresBeforeFailing).
    bool Failing() const { return _failing.load(std::memory_order_relaxed); }
    // Whether the writer has been failing at any time so far.
    bool EverFailed() const { return _everFailed.load(std::memory_order_relaxed); }
    // Why the last commit failed; empty when it succeeded.
    std::string LastError() const;
    // Changes handed over and not committed yet.
    std::size_t Waiting() const;
    // The number of the last step handed over (0 before the first).
    std::uint64_t Handed() const;
    // How many of the first steps are on the disk, every change of them.
    std::uint64_t Committed() const { return _committedSteps.load(std::memory_order_acquire); }
    // Replaces the hook called after each successful commit (none: nothing is called). Takes
    // effect from the next commit on.
    void OnCommitted(CommittedHook hook);

private:
    // Commits the waiting changes once, the lock released meanwhile; one caller at a time.
    // `now` schedules the next try after a failure.
    void CommitWaiting(std::unique_lock<std::mutex>& lock, Clock::time_point now);
    void RunWorker();

    const Drive _drive;
    std::unique_ptr<ISaveSink> _sink;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _settled;
    std::vector<SaveChange> _waiting;
    std::uint64_t _handedSteps = 0;
    CommittedHook _onCommitted;
    bool _committing = false;
    bool _stopping = false;
    bool _forceAttempt = false;
    int _failuresInARow = 0;
    std::uint64_t _attempts = 0;
    Clock::time_point _nextAttempt{};
    std::string _lastError;
    std::atomic<std::uint64_t> _committedSteps{0};
    std::atomic<bool> _failing{false};
    std::atomic<bool> _everFailed{false};
    std::thread _worker;
};

}  // namespace Engine
