/*
 * The stages of an initialization run, from Waiting to Success or Failed.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Initialization {

enum class InitializationState : std::int32_t {
    Waiting = 0,
    InProgress = 1,
    Success = 2,
    Failed = 3,
};

}  // namespace Quorvel::Foundation::Initialization
