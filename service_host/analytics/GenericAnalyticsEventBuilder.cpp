#include "service_host/analytics/GenericAnalyticsEventBuilder.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SPOTDIFF_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define SPOTDIFF_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define SPOTDIFF_POISON(memory, size) ((void)(memory), (void)(size))
#define SPOTDIFF_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace Quorvel::Foundation::Analytics {

namespace {

// Room for a sent event and the few that a service may send while handling it. Any thread
// may take and give back a slot; a bit per slot says it is taken.
struct BuilderSlots {
    static constexpr int Count = 4;
    static constexpr std::uint32_t AllTaken = (1u << Count) - 1;
    static constexpr std::size_t Size = sizeof(GenericAnalyticsEventBuilder);

    alignas(GenericAnalyticsEventBuilder) std::byte storage[Count][Size]{};
    std::atomic<std::uint32_t> taken{0};

    // The slot `memory` is, or -1 when it came from the heap.
    int IndexOf(const void* memory) const {
        const auto address = reinterpret_cast<std::uintptr_t>(memory);
        const auto first = reinterpret_cast<std::uintptr_t>(&storage[0][0]);
        if (address < first || address >= first + sizeof(storage)) return -1;
        return static_cast<int>((address - first) / Size);
    }
};

// Trivially destroyed: builders made while other statics are torn down still find it.
constinit BuilderSlots slots;

}  // namespace

void* GenericAnalyticsEventBuilder::operator new(std::size_t size) {
    if (size == BuilderSlots::Size) {
        std::uint32_t taken = slots.taken.load(std::memory_order_relaxed);
        while (taken != BuilderSlots::AllTaken) {
            const int index = std::countr_one(taken);
            if (slots.taken.compare_exchange_weak(taken, taken | (1u << index),
                                                  std::memory_order_acquire,
                                                  std::memory_order_relaxed)) {
                SPOTDIFF_UNPOISON(slots.storage[index], BuilderSlots::Size);
                return slots.storage[index];
            }
        }
    }
    return ::operator new(size);
}

void GenericAnalyticsEventBuilder::operator delete(void* memory, std::size_t size) noexcept {
    const int index = slots.IndexOf(memory);
    if (index < 0) {
        ::operator delete(memory, size);
        return;
    }
    // A builder used after its statement ended shows up under the address sanitizer.
    SPOTDIFF_POISON(slots.storage[index], BuilderSlots::Size);
    slots.taken.fetch_and(~(1u << index), std::memory_order_release);
}

}  // namespace Quorvel::Foundation::Analytics
