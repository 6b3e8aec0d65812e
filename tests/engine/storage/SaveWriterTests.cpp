/*
 * Checks how a save writer batches, retries, folds and reports changes, using a sink in memory
 * whose commits the test can hold back or make fail. The writer owns the sink, while the sink's
 * state is shared with the test, so the results can be read even after the writer is destroyed.
 * Worker tests first wait until the sink has been entered, which fixes what lands in which commit.
 * Pump tests pass in their own time points instead, so delays are checked without sleeping.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/storage/SaveWriter.h"

using Engine::MemoryKeyValueStore;
using Engine::SaveChange;
using Engine::SaveWriter;
using namespace std::chrono_literals;

namespace {

// What the sink saw, shared with the test: each commit's changes, and a gate that holds the
// sink inside Commit (the disk is slow) while it is shut.
struct SinkState {
    std::mutex mutex;
    // Signals both ways: Commit announces a new attempt, and the test announces that the gate has
    // opened. Each waiter therefore checks its own predicate.
    std::condition_variable changed;
    bool open = true;
    int failNext = 0;  // this many commits fail, as on a full disk
    // Counts commits entered, including those still held at the gate and those that fail;
    // `commits` gets the successful ones.
    int attempts = 0;
    std::vector<std::vector<SaveChange>> commits;
};

class FakeSink final : public Engine::ISaveSink {
public:
    explicit FakeSink(std::shared_ptr<SinkState> state) : _state(std::move(state)) {}
    std::optional<std::string> Commit(std::span<const SaveChange> changes) override {
        std::unique_lock lock(_state->mutex);
        // Counted before the wait at the gate, so a test that sees the number rise knows the sink
        // is inside Commit. The wait then releases the mutex, which lets the test take it to open
        // the gate.
        ++_state->attempts;
        _state->changed.notify_all();
        _state->changed.wait(lock, [&] { return _state->open; });
        if (_state->failNext > 0) {
            --_state->failNext;
            return "the disk is full";
        }
        // Copied, because a span only views changes that belong to the caller.
        _state->commits.emplace_back(changes.begin(), changes.end());
        return std::nullopt;
    }

private:
    std::shared_ptr<SinkState> _state;
};

SaveChange Set(std::string key, int value) {
    return {SaveChange::Kind::Set, std::move(key), value};
}

// Keeps order and duplicates, so comparing the result also checks the order of the changes.
std::vector<std::string> Keys(const std::vector<SaveChange>& changes) {
    std::vector<std::string> keys;
    for (const SaveChange& change : changes) keys.push_back(change.key);
    return keys;
}

// Applies `changes` to `store` as the database does.
void Apply(MemoryKeyValueStore& store, const std::vector<SaveChange>& changes) {
    for (const SaveChange& change : changes) {
        switch (change.kind) {
            case SaveChange::Kind::Set:
                store.Set(change.key, change.value);
                break;
            case SaveChange::Kind::Raise:
                // A Raise must carry an int: std::get throws if the value holds another type.
                store.RaiseInt(change.key, std::get<int>(change.value));
                break;
            case SaveChange::Kind::Delete:
                store.DeleteKey(change.key);
                break;
            case SaveChange::Kind::DeleteAll:
                store.DeleteAll();
                break;
        }
    }
}

TEST(SaveWriter, HandingOverNeverWaitsForTheDiskAndLaterStepsFollowInOrder) {
    auto state = std::make_shared<SinkState>();
    // Shut before the writer exists, so the first commit cannot slip through.
    state->open = false;
    SaveWriter writer(std::make_unique<FakeSink>(state), SaveWriter::Drive::Worker);
    writer.Hand({Set("Current_Level", 1), Set("Level", 1)});
    {
        std::unique_lock lock(state->mutex);
        // Without this wait the worker might pick up the first step together with the later ones,
        // and there would be one commit instead of two.
        state->changed.wait(lock, [&] { return state->attempts == 1; });
    }
    // The worker is stuck in the disk: handing over more returns at once all the same.
    writer.Hand({Set("HealthLossTime", 7), Set("Health", 4)});
    writer.Hand({Set("Hints", 2)});
    // Counts changes, not steps: two from the second step and one from the third. The two already
    // inside Commit are not included.
    EXPECT_EQ(writer.Waiting(), 3u);
    {
        std::lock_guard lock(state->mutex);
        // Changed under the mutex, so the sink cannot miss the notification between testing the
        // gate and going to sleep.
        state->open = true;
    }
    state->changed.notify_all();
    // Must come before the lock below: the sink needs the same mutex to finish, so flushing while
    // holding it would never end.
    EXPECT_TRUE(writer.Flush());
    std::lock_guard lock(state->mutex);
    ASSERT_EQ(state->commits.size(), 2u);
    EXPECT_EQ(Keys(state->commits[0]), (std::vector<std::string>{"Current_Level", "Level"}));
    // What waited meanwhile goes in one commit, in the order it was handed over.
    EXPECT_EQ(Keys(state->commits[1]),
              (std::vector<std::string>{"HealthLossTime", "Health", "Hints"}));
    EXPECT_EQ(writer.Waiting(), 0u);
}

TEST(SaveWriter, AFailedCommitIsTriedAgainOnAScheduleAndReportedAfterThreeTries) {
    auto state = std::make_shared<SinkState>();
    state->failNext = 3;
    Engine::Log::Capture log;
    SaveWriter writer(std::make_unique<FakeSink>(state), SaveWriter::Drive::Pump);
    const SaveWriter::Clock::time_point t0{};
    writer.Hand({Set("Level", 3)});
    EXPECT_EQ(state->attempts, 0) << "nothing is written before the owner pumps";

    struct Step {
        std::chrono::milliseconds at;
        int attempts;  // after pumping at `at`
        bool failing;
    };
    // The rows sit on both sides of each retry. The try at 0 ms fails and the next is due 50 ms
    // later; that fails and the next comes after 250 ms, at 300 ms; the third failure sets Failing
    // and puts the fourth try 1000 ms later, at 1300 ms.
    const Step steps[] = {
        {0ms, 1, false},  {49ms, 1, false},  {50ms, 2, false},   {299ms, 2, false},
        {300ms, 3, true}, {1299ms, 3, true}, {1300ms, 4, false},  // the disk has room again
    };
    for (const Step& step : steps) {
        writer.Pump(t0 + step.at);
        EXPECT_EQ(state->attempts, step.attempts) << "at " << step.at.count() << " ms";
        EXPECT_EQ(writer.Failing(), step.failing) << "at " << step.at.count() << " ms";
    }
    // The record of a past failure outlives the recovery, while the last error is cleared by it.
    EXPECT_TRUE(writer.EverFailed());
    EXPECT_EQ(writer.LastError(), "");
    ASSERT_EQ(state->commits.size(), 1u);
    EXPECT_EQ(Keys(state->commits[0]), (std::vector<std::string>{"Level"}));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "the disk is full"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Info, "written again"));
}

TEST(SaveWriter, ChangesThatWaitLongAreFoldedWithoutChangingTheOutcome) {
    auto state = std::make_shared<SinkState>();
    // Far more than the 207 pumps in the loop, so the sink keeps refusing until the test resets
    // this.
    state->failNext = 1000000;
    Engine::Log::Capture log;
    SaveWriter writer(std::make_unique<FakeSink>(state), SaveWriter::Drive::Pump);
    MemoryKeyValueStore expected;
    Engine::Random random(7);
    SaveWriter::Clock::time_point now{};
    int handed = 0;
    for (int i = 0; i < 20000; ++i) {
        // Few keys for 20000 changes, so that sets, raises and deletes of the same key keep
        // meeting and can be folded.
        const std::string key = "k" + std::to_string(random.Range(0, 30));
        const int value = random.Range(-50, 50);
        const int kind = random.Range(0, 100);
        SaveChange change = kind < 50   ? Set(key, value)
                            : kind < 85 ? SaveChange{SaveChange::Kind::Raise, key, value}
                            : kind < 99 ? SaveChange{SaveChange::Kind::Delete, key, 0}
                                        : SaveChange{SaveChange::Kind::DeleteAll, {}, 0};
        // Applied before the change is moved into the writer. `expected` thus sees every change
        // unfolded.
        Apply(expected, {change});
        writer.Hand({std::move(change)});
        ++handed;
        if (i % 97 == 0) writer.Pump(now += 10s);
    }
    EXPECT_LT(writer.Waiting(), 4200u) << "memory stays bounded while the disk refuses writes";
    {
        std::lock_guard lock(state->mutex);
        state->failNext = 0;
    }
    writer.Pump(now += 10s);
    ASSERT_EQ(state->commits.size(), 1u);
    MemoryKeyValueStore written;
    // Replaying the single folded commit on an empty store must give the same values as all the
    // changes one by one.
    Apply(written, state->commits[0]);
    EXPECT_EQ(written.Values(), expected.Values());
    EXPECT_LT(state->commits[0].size(), static_cast<std::size_t>(handed));
}

// What a crash would keep is what Committed() says: never a step the sink has not returned
// from, never one lost to a failed commit, and every step folded into a commit that worked.
TEST(SaveWriter, CommittedCountsTheStepsOnTheDiskAndTheHookHearsEachCommit) {
    {
        auto state = std::make_shared<SinkState>();
        state->failNext = 1;
        Engine::Log::Capture log;
        SaveWriter writer(std::make_unique<FakeSink>(state), SaveWriter::Drive::Pump);
        std::vector<std::uint64_t> heard;
        writer.OnCommitted([&](std::uint64_t steps) { heard.push_back(steps); });
        const SaveWriter::Clock::time_point t0{};
        // Hand returns the running number of steps, however many changes a step holds: the two-key
        // step below only moves it from 1 to 2.
        EXPECT_EQ(writer.Hand({Set("Level", 1)}), 1u);
        EXPECT_EQ(writer.Hand({}), 1u) << "an empty step is no step";
        EXPECT_EQ(writer.Hand({Set("Level", 2), Set("Current_Level", 2)}), 2u);
        writer.Pump(t0);  // the disk is full
        EXPECT_EQ(writer.Committed(), 0u);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(writer.Hand({Set("Hints", 1)}), 3u);
        // The retry is due 50 ms after the failure. It carries the two refused steps and the one
        // handed over since, so the hook hears 3 once.
        writer.Pump(t0 + 50ms);
        EXPECT_EQ(writer.Committed(), 3u);
        EXPECT_EQ(heard, (std::vector<std::uint64_t>{3}));
        EXPECT_EQ(writer.Handed(), 3u);
    }
    {
        auto state = std::make_shared<SinkState>();
        state->open = false;
        SaveWriter writer(std::make_unique<FakeSink>(state), SaveWriter::Drive::Worker);
        std::mutex heardMutex;
        std::vector<std::uint64_t> heard;
        bool onWorker = true;
        const std::thread::id game = std::this_thread::get_id();
        writer.OnCommitted([&](std::uint64_t steps) {
            std::lock_guard lock(heardMutex);
            heard.push_back(steps);
            // Turns false for good if even one call arrives on the test's own thread.
            onWorker = onWorker && std::this_thread::get_id() != game;
        });
        writer.Hand({Set("Level", 1)});
        {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->attempts == 1; });
        }
        writer.Hand({Set("Level", 2)});
        writer.Hand({Set("Level", 3)});
        EXPECT_EQ(writer.Committed(), 0u) << "the first commit is still in the disk";
        {
            std::lock_guard lock(state->mutex);
            state->open = true;
        }
        state->changed.notify_all();
        EXPECT_TRUE(writer.Flush());
        EXPECT_EQ(writer.Committed(), 3u);
        std::lock_guard lock(heardMutex);
        // The hook hears running totals: 1 for the commit that was held, then 3, because steps 2
        // and 3 waited together and went in one commit.
        EXPECT_EQ(heard, (std::vector<std::uint64_t>{1, 3}));
        EXPECT_TRUE(onWorker) << "the hook runs where the commit ran";
    }
}

TEST(SaveWriter, ClosingCommitsWhatWaitsAndSaysWhatCouldNotBeWritten) {
    auto saved = std::make_shared<SinkState>();
    {
        SaveWriter writer(std::make_unique<FakeSink>(saved), SaveWriter::Drive::Pump);
        // Pump is not called here, so the commit expected below can only come from closing the
        // writer.
        writer.Hand({Set("Level", 3)});
    }
    EXPECT_EQ(saved->commits.size(), 1u);

    auto refused = std::make_shared<SinkState>();
    refused->failNext = 100;
    Engine::Log::Capture log;
    {
        // The inner scope closes the writer while `log` is still capturing, so the message about
        // the lost changes is caught. It counts the two changes, not the one step.
        SaveWriter writer(std::make_unique<FakeSink>(refused), SaveWriter::Drive::Worker);
        writer.Hand({Set("Level", 3), Set("Current_Level", 3)});
    }
    EXPECT_TRUE(refused->commits.empty());
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error,
                             "2 change(s) to the save could not be written before the game "
                             "closed: the disk is full"));
}

}  // namespace
