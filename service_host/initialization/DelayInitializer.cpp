/*
 * Turns a delay in seconds into whole milliseconds and waits that long as an engine task.
 */
#include "service_host/initialization/DelayInitializer.h"

#include <cfenv>
#include <climits>
#include <cmath>

#include "engine/core/Scheduler.h"
#include "service_host/utils/EngineCancellationTokenSource.h"

namespace Quorvel::Foundation::Initialization {

int DelayInitializer::DelayMilliseconds() const {
    // In float, as the asset stores it: 0.0025f * 1000 is exactly 2.5f, which rounds to 2.
    const float milliseconds = delay * 1000.0f;
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(milliseconds > 0.0f)) return 0;
    // INT_MAX becomes 2147483648 as a float, so whatever passes this test fits the cast below.
    if (milliseconds >= static_cast<float>(INT_MAX)) return INT_MAX;
    // nearbyint follows the current rounding mode, so the caller's mode is saved and put back.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(milliseconds);
    std::fesetround(previous);
    return static_cast<int>(rounded);
}

Engine::Task<> DelayInitializer::Initialize() {
    return Engine::Delay(DelayMilliseconds(), Utils::EngineCancellationTokenSource::GlobalToken());
}

}  // namespace Quorvel::Foundation::Initialization
