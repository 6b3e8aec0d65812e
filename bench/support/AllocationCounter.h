#pragma once

#include <cstdint>

namespace Engine::Bench {

// Every heap allocation of the process goes through a counter (malloc and its relatives, so
// operator new and the C libraries' own allocations too), so a benchmark can tell how many
// allocations one iteration makes, SDL's included.
std::uint64_t AllocationCount();
// The allocations the calling thread made.
std::uint64_t ThreadAllocationCount();

}  // namespace Engine::Bench
