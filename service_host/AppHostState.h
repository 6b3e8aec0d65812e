/*
 * Lists the host's stages in the order it passes through them.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation {

enum class AppHostState : std::int32_t {
    NotConfigured = 0,
    Configured = 1,
    Initialized = 2,
};

}  // namespace Quorvel::Foundation
