#pragma once

#include "engine/core/Task.h"

namespace Quorvel::Foundation::Initialization {

// One asynchronous start-up step.
class IInitializer {
public:
    virtual ~IInitializer() = default;

    virtual Engine::Task<> Initialize() = 0;
};

}  // namespace Quorvel::Foundation::Initialization
