#pragma once

#include <cstdint>

namespace Quorvel::Foundation::IoC {

enum class ServiceBindingOptions : std::int32_t {
    Default = 0,
    // Refuses to be replaced, or to replace another binding of the same abstraction for the
    // same implementation.
    Exclusive = 1,
};

}  // namespace Quorvel::Foundation::IoC
