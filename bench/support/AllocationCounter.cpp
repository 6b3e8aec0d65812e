#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Every heap allocation of the process is counted where it is made, in malloc and its
// relatives: this binary's own, the C++ library's (operator new calls malloc) and those of the
// C libraries below us (SDL, libpng, FreeType), which never go through operator new. The
// binary's definitions take the place of the C library's for every shared library too, and
// pass the call on to glibc's allocator.
//
// Under a sanitizer, which brings its own allocator, only operator new is counted.

namespace {

// One counter per thread, each on a cache line of its own (the 65th thread shares the first
// one's, and so on). A single counter would be a line that every allocating thread pulls over, so
// a thread that allocates once would pay for the worker threads that allocate a lot, and the
// benchmark would time the counting.
constexpr unsigned Shards = 64;
struct alignas(64) Shard {
    std::atomic<std::uint64_t> count{0};
};
Shard shards[Shards];
std::atomic<unsigned> nextShard{0};
// Constant-initialized: reading them runs no code that could allocate.
thread_local unsigned threadShard = Shards;
thread_local std::uint64_t threadCount = 0;

void Count() {
    ++threadCount;
    if (threadShard == Shards) {
        threadShard = nextShard.fetch_add(1, std::memory_order_relaxed) % Shards;
    }
    shards[threadShard].count.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::uint64_t Engine::Bench::ThreadAllocationCount() {
    return threadCount;
}

std::uint64_t Engine::Bench::AllocationCount() {
    std::uint64_t total = 0;
    for (const Shard& shard : shards) total += shard.count.load(std::memory_order_relaxed);
    return total;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

namespace {
void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#else

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // Growing or moving a block may allocate; giving one back (size 0) does not.
    if (size != 0) Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}  // extern "C"

#endif
