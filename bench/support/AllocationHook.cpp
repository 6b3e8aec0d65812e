// The allocation counter as a library to preload into the game's executable:
//
//   LD_PRELOAD=build/bench/support/libspotdiff_alloc_hook.so build/spotdiff --frame-stats f.csv
//
// Its malloc and relatives take the C library's place for the whole process, SDL's calls
// included; the frame timer finds the function below and counts each frame's allocations on
// the main thread.

#include <cstdint>

#include "bench/support/AllocationCounter.h"

extern "C" __attribute__((visibility("default"))) std::uint64_t spotdiff_thread_allocations() {
    return Engine::Bench::ThreadAllocationCount();
}
