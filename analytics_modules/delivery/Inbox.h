#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "analytics_modules/delivery/Record.h"

namespace Quorvel::Modules::Delivery {

// The hand-over between the threads that log events and the worker that stores them.
//
// Each event is written as a record (see RecordWriter). The thread that made the inbox (the
// main thread: it starts the clients) puts its records into a ring of bytes that it alone
// writes and the worker alone reads. Publishing a record is one plain store, with no lock and
// no read-modify-write: an atomic read-modify-write would make the main thread wait for every
// earlier write to reach it, and those writes go to memory the worker read last, which is
// slow to get back; the owner claims that memory back ahead of its writes instead (Publish).
// The ring is allocated once: nothing is allocated for an event either.
//
// Other threads, and the owner while the ring is full, put their records into an overflow
// buffer under a mutex. Once one of the owner's records went there, its next ones go there
// too until the worker has taken it, so the owner's records stay in order. Each other
// thread's records stay in its own order.
class Inbox {
public:
    static constexpr std::size_t RingBytes = 64 * 1024;  // a power of two
    static constexpr std::size_t KeptBytes = 64 * 1024;
    static constexpr std::size_t Frame = sizeof(std::uint32_t);  // a record's length
    // The owner reads the worker's tail again when less than this seems free.
    static constexpr std::size_t MinimumRecord = 256;
    static constexpr std::size_t LineBytes = 64;
    // How far ahead of the ring's end the owner claims lines (see Publish).
    static constexpr std::size_t ClaimAhead = 1024;

    Inbox() : owner(std::this_thread::get_id()), ring(std::make_unique<std::byte[]>(RingBytes)) {}

    // `write(RecordWriter&)` writes one record; it may be called a second time for the same
    // record (when the first did not fit), so it writes the same each time. When it throws,
    // nothing is put.
    template <class Write>
    void Put(Write&& write) {
        const bool fromOwner = std::this_thread::get_id() == owner;
        if (fromOwner && !overflowing.load(std::memory_order_acquire)) {
            if (PutInRing(write)) return;
        }
        std::lock_guard guard(overflowMutex);
        const std::size_t start = overflow.Size();
        try {
            const std::uint32_t unknown = 0;
            overflow.Append(&unknown, sizeof unknown);
            std::size_t written = 0;
            {
                RecordWriter writer(overflow);
                write(writer);
                written = writer.Written();
            }
            const auto length = static_cast<std::uint32_t>(written);
            overflow.Overwrite(start, &length, sizeof length);
        } catch (...) {
            overflow.Truncate(start);
            throw;
        }
        // Only the owner's order is kept: another thread's records have none with it.
        if (fromOwner) overflowing.store(true, std::memory_order_release);
    }

    // Calls `read(RecordReader&)` for each record put since the last Take: the owner's in the
    // order they were put. One reader at a time; another waits for it.
    template <class Read>
    void Take(Read&& read) {
        std::lock_guard reader(readerMutex);
        std::uint64_t end = 0;
        {
            // The ring's end is read with the overflow taken: every record the owner put in
            // the ring before its first one in the overflow is then within it.
            std::lock_guard guard(overflowMutex);
            end = head.load(std::memory_order_acquire);
            std::swap(overflow, overflowTaken);
            overflowing.store(false, std::memory_order_release);
        }
        taken.Truncate(0);
        const std::uint64_t start = tail.load(std::memory_order_relaxed);
        CopyOut(start, end - start);
        tail.store(end, std::memory_order_release);
        if (overflowTaken.Size() > 0) taken.Append(overflowTaken.Data(), overflowTaken.Size());
        overflowTaken.Clear(KeptBytes);
        // Read or not, the records are gone.
        struct Emptied {
            ByteBuffer& buffer;
            ~Emptied() { buffer.Clear(KeptBytes); }
        } emptied{taken};
        const std::byte* at = taken.Data();
        const std::byte* const last = at + taken.Size();
        while (static_cast<std::size_t>(last - at) >= sizeof(std::uint32_t)) {
            std::uint32_t length = 0;
            std::memcpy(&length, at, sizeof length);
            at += sizeof length;
            if (length > static_cast<std::size_t>(last - at)) break;
            RecordReader record(at, length);
            read(record);
            at += length;
        }
    }

    // Whether records were put that the worker has not taken yet.
    bool Pending() {
        if (head.load(std::memory_order_acquire) != tail.load(std::memory_order_acquire)) {
            return true;
        }
        std::lock_guard guard(overflowMutex);
        return overflow.Size() > 0;
    }

private:
    // The record, framed by its length, into the ring; false when it has no room there.
    // Written in place when it fits before the ring's end, else staged and copied round it.
    template <class Write>
    bool PutInRing(Write& write) {
        const std::uint64_t at = head.load(std::memory_order_relaxed);
        if (RingBytes - (at - tailSeen) < Frame + MinimumRecord) {
            tailSeen = tail.load(std::memory_order_acquire);
        }
        const std::size_t free = RingBytes - (at - tailSeen);
        const std::size_t offset = at & (RingBytes - 1);
        const std::size_t room = std::min(free, RingBytes - offset);
        std::size_t written = 0;
        if (room > Frame) {
            std::byte* const frame = ring.get() + offset;
            RecordWriter writer(frame + Frame, frame + room);
            write(writer);
            if (!writer.Overrun()) {
                const auto length = static_cast<std::uint32_t>(writer.Written());
                std::memcpy(frame, &length, sizeof length);
                Publish(at, at + Frame + length);
                return true;
            }
        }
        staging.Truncate(0);
        {
            RecordWriter writer(staging);
            write(writer);
            written = writer.Written();
        }
        if (Frame + written > free) {
            tailSeen = tail.load(std::memory_order_acquire);
            if (Frame + written > RingBytes - (at - tailSeen)) return false;
        }
        const auto length = static_cast<std::uint32_t>(written);
        CopyIn(at, &length, sizeof length);
        CopyIn(at + Frame, staging.Data(), written);
        Publish(at, at + Frame + written);
        return true;
    }
    // Moves the ring's end from `at` to `end`, then claims for writing the lines that lie
    // ClaimAhead bytes further on, which the next records will be written into. The worker read
    // those lines on the ring's last lap, and getting a line back from the core that read it
    // takes as long as a whole event: a line claimed early is the owner's again by the time it
    // is written. (A line the worker is still reading, when the ring is nearly full, only costs
    // it a second read.)
    void Publish(std::uint64_t at, std::uint64_t end) {
        head.store(end, std::memory_order_release);
        for (std::uint64_t line = (at + ClaimAhead + LineBytes - 1) & ~(LineBytes - 1);
             line < end + ClaimAhead; line += LineBytes) {
            ClaimLine(ring.get() + (line & (RingBytes - 1)));
        }
    }
    // A prefetch for writing. On x86 the compiler's builtin gives a prefetch for reading (which
    // leaves the line shared, so the write waits all the same) unless told the CPU has
    // PREFETCHW; every x86-64 CPU runs it, as a no-op where it does not know it.
    static void ClaimLine(const std::byte* line) {
#if defined(__x86_64__)
        asm volatile("prefetchw %0" : : "m"(*line));
#else
        __builtin_prefetch(line, 1, 3);
#endif
    }
    void CopyIn(std::uint64_t position, const void* data, std::size_t count) {
        const std::size_t offset = position & (RingBytes - 1);
        const std::size_t first = std::min(count, RingBytes - offset);
        std::memcpy(ring.get() + offset, data, first);
        if (first < count) {
            std::memcpy(ring.get(), static_cast<const std::byte*>(data) + first, count - first);
        }
    }
    void CopyOut(std::uint64_t position, std::size_t count) {
        const std::size_t offset = position & (RingBytes - 1);
        const std::size_t first = std::min(count, RingBytes - offset);
        taken.Append(ring.get() + offset, first);
        if (first < count) taken.Append(ring.get(), count - first);
    }

    const std::thread::id owner;
    const std::unique_ptr<std::byte[]> ring;

    // The owner's side, on cache lines of its own.
    alignas(64) std::atomic<std::uint64_t> head{0};
    std::uint64_t tailSeen = 0;  // the tail as the owner last read it
    ByteBuffer staging;

    // The worker's side.
    alignas(64) std::atomic<std::uint64_t> tail{0};
    std::mutex readerMutex;
    ByteBuffer taken;

    alignas(64) std::atomic<bool> overflowing{false};  // the owner's records go to the overflow
    std::mutex overflowMutex;
    ByteBuffer overflow;
    ByteBuffer overflowTaken;  // the reader's
};

}  // namespace Quorvel::Modules::Delivery
