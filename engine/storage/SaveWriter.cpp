/*
 * Queues save changes under one mutex and commits them in batches with that mutex released. Hand()
 * appends to the queue; CommitWaiting() takes the whole queue, passes it to the sink and, on
 * failure, puts it back in front and sets the time of the next try. The worker thread, Pump(),
 * Hand() itself, Flush() or the destructor gets it to run, depending on the drive. Flush() on a
 * worker drive does not commit by itself: it wakes the worker and waits on a count of attempts.
 */
#include "engine/storage/SaveWriter.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Past this many waiting changes (the disk has refused writes for a long while), they are
// folded to the few that decide the outcome, so that memory stays bounded.
constexpr std::size_t CompactAbove = 4096;

// Rewrites `changes` to the shortest list with the same outcome: nothing before the last
// DeleteAll; per key, its last Set or Delete and, after it, one Raise with the largest value.
void Compact(std::vector<SaveChange>& changes) {
    // Stays at the first change when there is no DeleteAll, which is why the kind is checked again
    // below.
    auto start = changes.begin();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it->kind == SaveChange::Kind::DeleteAll) start = it;
    }
    struct Outcome {
        std::optional<SaveChange> last;  // the last Set or Delete
        std::optional<int> raise;        // the largest Raise after it
        std::size_t order = 0;
    };
    std::map<std::string, Outcome, std::less<>> byKey;
    std::vector<SaveChange> out;
    if (start != changes.end() && start->kind == SaveChange::Kind::DeleteAll) {
        out.push_back(std::move(*start));
        ++start;
    }
    std::size_t order = 0;
    for (auto it = start; it != changes.end(); ++it) {
        Outcome& outcome = byKey[it->key];
        // Keys come out in the order they first appeared. Set a=1, Raise b 5, Raise a 3, Raise a 2
        // becomes Set a=1, Raise a 3, Raise b 5.
        if (!outcome.last && !outcome.raise) outcome.order = order++;
        if (it->kind == SaveChange::Kind::Raise) {
            // A Raise must carry an int; std::get throws on another type.
            const int value = std::get<int>(it->value);
            outcome.raise = outcome.raise ? std::max(*outcome.raise, value) : value;
        } else {
            outcome.last = std::move(*it);
            // A later Set or Delete decides the value whatever was raised before it.
            outcome.raise.reset();
        }
    }
    std::vector<std::pair<std::size_t, std::vector<SaveChange>>> ordered;
    for (auto& [key, outcome] : byKey) {
        std::vector<SaveChange> kept;
        if (outcome.last) kept.push_back(std::move(*outcome.last));
        if (outcome.raise) kept.push_back({SaveChange::Kind::Raise, key, *outcome.raise});
        ordered.emplace_back(outcome.order, std::move(kept));
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [_, kept] : ordered) {
        std::move(kept.begin(), kept.end(), std::back_inserter(out));
    }
    changes = std::move(out);
}

}  // namespace

SaveWriter::SaveWriter(std::unique_ptr<ISaveSink> sink, Drive drive)
    : _drive(drive), _sink(std::move(sink)) {
    if (_drive == Drive::Worker) {
        _worker = std::thread([this] { RunWorker(); });
    }
}

SaveWriter::~SaveWriter() {
    if (_drive == Drive::Worker) {
        {
            // Set under the mutex, so the worker cannot miss it between its check and its wait.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _worker.join();
    } else {
        std::unique_lock lock(_mutex);
        _stopping = true;
        if (!_waiting.empty()) CommitWaiting(lock, Clock::now());
    }
    // Read without the lock: the worker has been joined by now, and it made its last attempt
    // before it ended.
    if (!_waiting.empty()) {
        Log::Error("{} change(s) to the save could not be written before the game closed: {}",
                   _waiting.size(), _lastError);
    }
    // Closes the sink for the drives without a thread; the worker has already reset it.
    _sink.reset();
}

std::uint64_t SaveWriter::Hand(std::vector<SaveChange> step) {
    std::unique_lock lock(_mutex);
    if (step.empty()) return _handedSteps;
    // Numbered under the same lock that queues the step, so numbers follow queue order.
    const std::uint64_t number = ++_handedSteps;
    if (_waiting.empty()) {
        _waiting = std::move(step);
    } else {
        std::move(step.begin(), step.end(), std::back_inserter(_waiting));
        if (_waiting.size() > CompactAbove) Compact(_waiting);
    }
    if (_drive == Drive::AtOnce) {
        // Ignores the retry time, so each new step also retries what failed before. The number is
        // returned even if the commit fails.
        CommitWaiting(lock, Clock::now());
    } else if (_drive == Drive::Worker) {
        // Released first so that the woken worker does not at once block on the mutex.
        lock.unlock();
        _wake.notify_one();
    }
    return number;
}

void SaveWriter::Pump(Clock::time_point now) {
    std::unique_lock lock(_mutex);
    if (!_waiting.empty() && now >= _nextAttempt) CommitWaiting(lock, now);
}

bool SaveWriter::Flush() {
    std::unique_lock lock(_mutex);
    if (_drive != Drive::Worker) {
        if (!_waiting.empty()) CommitWaiting(lock, Clock::now());
        return _waiting.empty();
    }
    const std::uint64_t attempts = _attempts;
    _forceAttempt = !_waiting.empty();
    _wake.notify_one();
    // Counting attempts lets a failed commit end the wait too; waiting for an empty queue alone
    // could last as long as the disk refuses.
    _settled.wait(lock, [&] { return !_committing && (_waiting.empty() || _attempts > attempts); });
    return _waiting.empty();
}

std::string SaveWriter::LastError() const {
    std::lock_guard lock(_mutex);
    return _lastError;
}

std::size_t SaveWriter::Waiting() const {
    std::lock_guard lock(_mutex);
    return _waiting.size();
}

std::uint64_t SaveWriter::Handed() const {
    std::lock_guard lock(_mutex);
    return _handedSteps;
}

void SaveWriter::OnCommitted(CommittedHook hook) {
    std::lock_guard lock(_mutex);
    _onCommitted = std::move(hook);
}

void SaveWriter::CommitWaiting(std::unique_lock<std::mutex>& lock, Clock::time_point now) {
    std::vector<SaveChange> batch = std::move(_waiting);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before Hand() can
    // append to it.
    _waiting.clear();
    // Everything handed over so far is in the batch (earlier failures were put back in front).
    const std::uint64_t steps = _handedSteps;
    // Copied under the lock, as OnCommitted() may replace the hook while the commit runs.
    const CommittedHook hook = _onCommitted;
    _committing = true;
    _forceAttempt = false;
    // Lets Hand() queue more steps while the disk is busy; those are not counted in `steps`.
    lock.unlock();
    std::optional<std::string> error = _sink->Commit(batch);
    if (!error) {
        // Stored before the hook runs, so a reader of Committed() is never behind what the hook
        // was told.
        _committedSteps.store(steps, std::memory_order_release);
        if (hook) hook(steps);
    }
    lock.lock();
    _committing = false;
    ++_attempts;
    if (!error) {
        if (_failuresInARow > 0) {
            Log::Info("The save is written again ({} change(s) that had waited)", batch.size());
        }
        _failuresInARow = 0;
        _lastError.clear();
        _failing.store(false, std::memory_order_relaxed);
    } else {
        // Back in front of what was handed over meanwhile, in order.
        std::move(_waiting.begin(), _waiting.end(), std::back_inserter(batch));
        // If A and B failed while C was handed over, the queue is A, B, C again.
        _waiting = std::move(batch);
        if (_waiting.size() > CompactAbove) Compact(_waiting);
        ++_failuresInARow;
        _lastError = *error;
        // The first failure in a row waits 50 ms, the second 250, the third 1000, and the fourth
        // and later 3000, counted from `now`, which was taken before the commit began.
        const std::size_t delay =
            std::min<std::size_t>(_failuresInARow - 1, std::size(RetryDelays) - 1);
        _nextAttempt = now + RetryDelays[delay];
        // Logs only at the first and third failure in a row, so a long outage does not fill the
        // log.
        if (_failuresInARow == 1) {
            Log::Warning("Cannot write the save ({}); trying again", *error);
        } else if (_failuresInARow == FailuresBeforeFailing) {
            Log::Error(
                "Cannot write the save ({}) after {} tries; the game goes on with its "
                "progress in memory and keeps trying",
                *error, _failuresInARow);
            _failing.store(true, std::memory_order_relaxed);
            _everFailed.store(true, std::memory_order_relaxed);
        }
    }
    _settled.notify_all();
}

void SaveWriter::RunWorker() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stopping) {
            if (!_waiting.empty()) CommitWaiting(lock, Clock::now());
            break;
        }
        if (!_waiting.empty() && (_forceAttempt || Clock::now() >= _nextAttempt)) {
            CommitWaiting(lock, Clock::now());
            // The lock was released during the commit, so the stop flag and the queue must be
            // looked at again.
            continue;
        }
        if (_waiting.empty()) {
            _wake.wait(lock);
        } else {
            // A new step may end this wait early; the loop then finds the retry time not reached
            // and waits again.
            _wake.wait_until(lock, _nextAttempt);
        }
    }
    lock.unlock();
    // Closing the database checkpoints its journal, which syncs: that belongs here too.
    _sink.reset();
}

}  // namespace Engine
