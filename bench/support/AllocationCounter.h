#pragma once

#include <cstdint>

namespace Engine::Bench {

// Every operator new in this binary goes through a counter, so a benchmark can tell how many
// heap allocations one iteration makes.
std::uint64_t AllocationCount();

}  // namespace Engine::Bench
