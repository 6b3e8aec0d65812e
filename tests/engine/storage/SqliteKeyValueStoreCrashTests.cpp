#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/engine/core/TempDirectory.h"
#include "tests/engine/storage/KillingVfs.h"
#include "tests/engine/storage/PowerCutVfs.h"

using Engine::SqliteKeyValueStore;
using Engine::Testing::TempDirectory;

namespace {

// Iteration i writes key i % KeyCount; the key's number decides the type of its value.
constexpr std::uint32_t KeyCount = 9;

std::string KeyOf(std::uint32_t slot) {
    return "slot" + std::to_string(slot);
}

// A text long enough to span several database pages, different in every byte position for
// every iteration, so that any mix of two writes is seen.
std::string Payload(std::uint32_t iteration) {
    std::string text;
    text.reserve(12000);
    std::uint32_t x = iteration * 2654435761u + 1;
    while (text.size() < 12000) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        text += static_cast<char>('a' + x % 26);
    }
    return std::to_string(iteration) + ":" + text;
}

void WriteIteration(SqliteKeyValueStore& store, std::uint32_t i) {
    const std::uint32_t slot = i % KeyCount;
    switch (slot % 3) {
        case 0:
            store.SetString(KeyOf(slot), Payload(i));
            break;
        case 1:
            store.SetInt(KeyOf(slot), static_cast<int>(i));
            break;
        default:
            store.SetFloat(KeyOf(slot), static_cast<float>(i) + 0.5f);
            break;
    }
}

// The iteration whose value `store` holds for `slot`, or -1 when it holds nothing we wrote.
long long IterationHeld(const SqliteKeyValueStore& store, std::uint32_t slot) {
    const std::string key = KeyOf(slot);
    if (!store.HasKey(key)) return -1;
    switch (slot % 3) {
        case 0: {
            const std::string text = store.GetString(key, "?");
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos) return -1;
            const auto i = static_cast<std::uint32_t>(std::stoul(text.substr(0, colon)));
            return text == Payload(i) ? static_cast<long long>(i) : -1;
        }
        case 1:
            return store.GetInt(key, -1);
        default: {
            const float f = store.GetFloat(key, -1.0f);
            return f < 0 ? -1 : static_cast<long long>(f);
        }
    }
}

// Writes iterations from `first` on, reporting each one on `out` once Set returned, until the
// file system kills the process at its `killAt`th write.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, std::uint32_t first,
                            std::uint64_t killAt, int out) {
    Engine::Log::SetLevel(Engine::Log::Level::Error);
    Engine::Testing::KillingVfs::Install(killAt);
    SqliteKeyValueStore store(dir);
    for (std::uint32_t i = first;; ++i) {
        WriteIteration(store, i);
        if (::write(out, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
    }
}

// Runs a writer in a child process until it is killed; returns the last iteration it
// reported as done, or `first - 1` when it died before finishing one.
std::uint32_t RunWriterUntilKilled(const std::filesystem::path& dir, std::uint32_t first,
                                   std::uint64_t killAt) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunWriter(dir, first, killAt, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::uint32_t last = first - 1;
    std::uint32_t value = 0;
    while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) last = value;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended without being killed (status " << status << ")";
    return last;
}

// Checks what `store` holds after writes from `first` to `last` were reported done and `last`
// + 1 may have been in flight: each slot holds its last done value or the one in flight, never
// a mix, never an older one. Updates `held` to what the slots hold now.
void ExpectEveryDoneWriteKept(const SqliteKeyValueStore& store, std::uint32_t first,
                              std::uint32_t last, std::array<long long, KeyCount>& held,
                              const std::string& where) {
    for (std::uint32_t slot = 0; slot < KeyCount; ++slot) {
        long long done = held[slot];
        for (long long i = last; i >= first; --i) {
            if (i % KeyCount == slot) {
                done = i;
                break;
            }
        }
        const long long inFlight = (last + 1) % KeyCount == slot ? last + 1 : done;
        const long long now = IterationHeld(store, slot);
        EXPECT_TRUE(now == done || now == inFlight)
            << where << ", slot " << slot << " holds " << now << ", expected " << done << " or "
            << inFlight;
        held[slot] = now;
    }
}

TEST(SqliteKeyValueStoreCrash, AKilledWriterLeavesEveryKeyWithAValueItWrote) {
    TempDirectory dir;
    // What each slot held after the last round (-1: nothing yet).
    std::array<long long, KeyCount> held;
    held.fill(-1);
    std::uint32_t first = 1;
    // Each round kills a writer at a different file write: while the save is being created,
    // in the middle of a value's pages, between a commit's write and its sync, during a
    // checkpoint. Each round also reopens what the previous kill left.
    Engine::Random random(2024);
    for (int round = 0; round < 24; ++round) {
        const auto killAt =
            static_cast<std::uint64_t>(round < 4 ? round + 1 : random.Range(5, 400));
        const std::uint32_t last = RunWriterUntilKilled(dir.Path(), first, killAt);

        Engine::Log::Capture log;
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

        ExpectEveryDoneWriteKept(
            store, first, last, held,
            "round " + std::to_string(round) + " (killed at write " + std::to_string(killAt) + ")");
        first = last + 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
}

// A killed process leaves its writes in the operating system's cache, so the kill test cannot
// tell a synced commit from one that only reached the cache. A power cut can: here everything
// written since each file's last sync is lost at the cut. Every write that returned before the
// cut must still be there afterwards.
TEST(SqliteKeyValueStoreCrash, APowerCutLosesNoWriteThatHadReturned) {
    TempDirectory dir;
    std::array<long long, KeyCount> held;
    held.fill(-1);
    std::uint32_t first = 1;
    Engine::Testing::PowerCutVfs vfs(0);
    Engine::Random random(2025);
    for (int round = 0; round < 24; ++round) {
        // As in the kill test: while the save is created, inside a value's pages, between a
        // commit's write and its sync, during a checkpoint.
        const auto cutAt = static_cast<std::uint64_t>(round < 4 ? round + 1 : random.Range(5, 400));
        Engine::Testing::PowerCutVfs::Restart(cutAt);
        std::uint32_t last = first - 1;
        {
            Engine::Log::Capture dying;  // the writes after the cut fail, and say so
            SqliteKeyValueStore store(dir.Path());
            for (std::uint32_t i = first; !Engine::Testing::PowerCutVfs::IsOff(); ++i) {
                ASSERT_LT(i, first + 100000) << "the power never went off";
                WriteIteration(store, i);
                if (!Engine::Testing::PowerCutVfs::IsOff()) last = i;
            }
        }
        Engine::Testing::PowerCutVfs::Restart(0);

        Engine::Log::Capture log;
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent()) << "round " << round;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        ExpectEveryDoneWriteKept(
            store, first, last, held,
            "round " + std::to_string(round) + " (cut at change " + std::to_string(cutAt) + ")");
        first = last + 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
}

// With the writer on its own thread the game's Set returns before the disk is written. What
// it promises instead: a step the writer has reported committed (its OnCommitted hook) is in
// the save after a kill, whole, and nothing is there that was not handed over. The child
// writes a step a millisecond and reports each step it handed over and each commit the writer
// reported; the parent kills it at a random moment after the first commit and checks.
//
// How long a step waits before it is on the disk is only printed: the worker commits with a
// sync, and on a loaded machine it may not be scheduled, or may wait on the disk, for far
// longer than any bound we could pick, without any fault in the save. Latency is a figure to
// watch, not something a crash test can decide.
struct Report {
    enum Kind : std::uint32_t { Handed, Committed };
    Kind kind;
    std::uint32_t value;  // Handed: the value the step wrote
    std::uint64_t step;   // Handed: the step's number; Committed: the steps on the disk
    std::int64_t atNs;    // CLOCK_MONOTONIC, shared by both processes
};

std::int64_t MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Writes two-key steps from `first` on through a worker, reporting on `out`, until killed.
// Both threads write reports; each is one write() of less than PIPE_BUF, so they never mix.
[[noreturn]] void RunWorkerWriter(const std::filesystem::path& dir, std::uint32_t first, int out) {
    Engine::Log::SetLevel(Engine::Log::Level::Error);
    SqliteKeyValueStore store(dir, SqliteKeyValueStore::Drive::Worker);
    if (store.Writer() == nullptr) ::_exit(3);
    store.OnCommitted([out](std::uint64_t steps) {
        const Report report{Report::Committed, 0, steps, MonotonicNs()};
        if (::write(out, &report, sizeof report) != sizeof report) ::_exit(2);
    });
    for (std::uint32_t i = first;; ++i) {
        {
            // A step of two keys, as a win writes them.
            Engine::KeyValueTransaction step(store);
            store.SetInt("Current_Level", static_cast<int>(i));
            store.SetInt("Level", static_cast<int>(i));
        }
        const Report report{Report::Handed, i, store.Writer()->Handed(), MonotonicNs()};
        if (::write(out, &report, sizeof report) != sizeof report) ::_exit(2);
        // A step a millisecond, far more than a player makes.
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

TEST(SqliteKeyValueStoreCrash, AKillLosesNoStepTheWorkerReportedCommitted) {
    TempDirectory dir;
    Engine::Random random(2026);
    std::uint32_t first = 1;
    // Steps handed over more than 100 ms before a kill and not yet committed (printed only).
    int lateSteps = 0;
    std::int64_t oldestUncommittedNs = 0;
    for (int round = 0; round < 12; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunWorkerWriter(dir.Path(), first, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        const std::int64_t runFor = random.Range(120, 400) * 1000000LL;
        std::vector<Report> handed;
        std::uint64_t committed = 0;
        Report report{};
        std::int64_t killedAt = 0;
        while (::read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            if (report.kind == Report::Committed) {
                EXPECT_GE(report.step, committed) << "round " << round;
                committed = std::max(committed, report.step);
                continue;
            }
            handed.push_back(report);
            // The kill waits for a first commit, so there is always one to check; a writer that
            // never reports one is stopped after a great many steps and fails below.
            const bool due = committed > 0 && report.atNs - handed.front().atNs >= runFor;
            if (killedAt == 0 && (due || handed.size() >= 20000)) {
                ::kill(child, SIGKILL);
                killedAt = MonotonicNs();
            }
        }
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_FALSE(handed.empty());
        ASSERT_GT(committed, 0u) << "round " << round << ": no commit reported in " << handed.size()
                                 << " steps";

        // The store opened on a whole save, so its steps are this round's values in order.
        for (const Report& step : handed) {
            ASSERT_EQ(step.step, step.value - first + 1u) << "round " << round;
        }
        ASSERT_LE(committed, handed.back().step + 1) << "a commit of steps never handed over";
        const auto mustHave = static_cast<std::uint32_t>(first + committed - 1);
        for (const Report& step : handed) {
            if (step.value <= mustHave) continue;
            oldestUncommittedNs = std::max(oldestUncommittedNs, killedAt - step.atNs);
            if (step.atNs < killedAt - 100000000) ++lateSteps;
        }

        Engine::Log::Capture log;
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        const auto saved = static_cast<std::uint32_t>(store.GetInt("Level"));
        EXPECT_GE(saved, mustHave)
            << "round " << round << ": " << committed << " steps reported committed, "
            << handed.size() << " handed over";
        // The step after the last reported one may have been handed over and committed
        // before its report was written.
        EXPECT_LE(saved, handed.back().value + 1);
        EXPECT_EQ(store.GetInt("Current_Level"), store.GetInt("Level"))
            << "a step is saved whole or not at all";
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        first = handed.back().value + 2;
        // Each round starts from the saved value.
        store.SetInt("Level", static_cast<int>(first - 1));
        store.SetInt("Current_Level", static_cast<int>(first - 1));
    }
    std::printf(
        "[ timing   ] %d step(s) handed over more than 100 ms before a kill were not committed "
        "yet; the oldest uncommitted step had waited %.1f ms\n",
        lateSteps, static_cast<double>(oldestUncommittedNs) / 1e6);
}

// The same power cut as above, with the writer on its own thread: every write that Flush
// reported as on the disk survives the cut.
TEST(SqliteKeyValueStoreCrash, APowerCutLosesNoWriteTheWorkerReportedWritten) {
    TempDirectory dir;
    std::array<long long, KeyCount> held;
    held.fill(-1);
    std::uint32_t first = 1;
    Engine::Testing::PowerCutVfs vfs(0);
    Engine::Random random(2027);
    for (int round = 0; round < 16; ++round) {
        const auto cutAt = static_cast<std::uint64_t>(round < 3 ? round + 1 : random.Range(4, 300));
        Engine::Testing::PowerCutVfs::Restart(cutAt);
        std::uint32_t last = first - 1;
        {
            Engine::Log::Capture dying;
            SqliteKeyValueStore store(dir.Path(), SqliteKeyValueStore::Drive::Worker);
            for (std::uint32_t i = first;; ++i) {
                ASSERT_LT(i, first + 100000) << "the power never went off";
                WriteIteration(store, i);
                if (!store.Flush()) break;
                last = i;
            }
        }
        ASSERT_TRUE(Engine::Testing::PowerCutVfs::IsOff());
        Engine::Testing::PowerCutVfs::Restart(0);

        Engine::Log::Capture log;
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent()) << "round " << round;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        ExpectEveryDoneWriteKept(
            store, first, last, held,
            "round " + std::to_string(round) + " (cut at change " + std::to_string(cutAt) + ")");
        first = last + 2;
    }
}

// A step of several keys killed at every file write it makes: the save holds all of the step
// or none of it.
TEST(SqliteKeyValueStoreCrash, AKillInsideAStepLeavesTheSaveBeforeOrAfterIt) {
    TempDirectory dir;
    {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("Current_Level", 4);
        store.SetInt("Level", 4);
        store.SetString("HealthLossTime", "03/07/2024 18:05:09");
        store.SetInt("Health", 5);
    }
    bool completed = false;
    for (std::uint64_t killAt = 1; !completed; ++killAt) {
        ASSERT_LT(killAt, 200u);
        const pid_t child = ::fork();
        if (child == 0) {
            Engine::Log::SetLevel(Engine::Log::Level::Error);
            Engine::Testing::KillingVfs::Install(killAt);
            SqliteKeyValueStore store(dir.Path());
            {
                Engine::KeyValueTransaction step(store);
                store.SetInt("Current_Level", 5);
                store.RaiseInt("Level", 5);
                store.SetString("HealthLossTime", "03/07/2024 18:35:09");
                store.SetInt("Health", 4);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        completed = WIFEXITED(status);

        Engine::Log::Capture log;
        SqliteKeyValueStore store(dir.Path());
        const bool after = store.GetInt("Current_Level") == 5;
        EXPECT_EQ(store.GetInt("Level"), after ? 5 : 4) << "killed at write " << killAt;
        EXPECT_EQ(store.GetString("HealthLossTime"),
                  after ? "03/07/2024 18:35:09" : "03/07/2024 18:05:09")
            << "killed at write " << killAt;
        EXPECT_EQ(store.GetInt("Health"), after ? 4 : 5) << "killed at write " << killAt;
        if (completed) {
            EXPECT_TRUE(after);
        } else if (after) {
            // Killed after the commit was on the disk: put the save back for the next kill.
            store.SetInt("Current_Level", 4);
            store.SetInt("Level", 4);
            store.SetString("HealthLossTime", "03/07/2024 18:05:09");
            store.SetInt("Health", 5);
        }
    }
}

}  // namespace
