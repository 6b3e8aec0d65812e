#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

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

        ExpectEveryDoneWriteKept(store, first, last, held,
                                 "round " + std::to_string(round) + " (killed at write " +
                                     std::to_string(killAt) + ")");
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
        const auto cutAt =
            static_cast<std::uint64_t>(round < 4 ? round + 1 : random.Range(5, 400));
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
        ExpectEveryDoneWriteKept(store, first, last, held,
                                 "round " + std::to_string(round) + " (cut at change " +
                                     std::to_string(cutAt) + ")");
        first = last + 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
}

}  // namespace
