#pragma once

#include <memory>

#include "engine/core/CancellationToken.h"

namespace Quorvel::Foundation::Utils {

struct EngineCancellationTokenSourceTestAccess;

// A cancellation source of the engine's task library. Its process-wide instance lets the host
// abort every pending initialization step at once; nothing in the game cancels it.
class EngineCancellationTokenSource : public Engine::CancellationTokenSource {
public:
    // The token of the process-wide instance, created on first use (on the main thread).
    static Engine::CancellationToken GlobalToken();

private:
    friend struct EngineCancellationTokenSourceTestAccess;
    static std::unique_ptr<EngineCancellationTokenSource> globalSource;
};

}  // namespace Quorvel::Foundation::Utils
