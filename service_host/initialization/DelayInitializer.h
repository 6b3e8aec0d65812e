#pragma once

#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Foundation::Initialization {

// A plain wait of `delay` seconds, cancelled with the global cancellation token.
// Asset: { "type": "DelayInitializer", "delay": 1.0 }.
class DelayInitializer final : public ScriptableInitializer {
public:
    DelayInitializer() = default;
    explicit DelayInitializer(float delay) : delay(delay) {}

    float Delay() const { return delay; }
    // `delay` × 1000, rounded to the nearest millisecond, halves to the even neighbour
    // (0.0025 s waits 2 ms, 0.0035 s waits 4 ms).
    int DelayMilliseconds() const;

    Engine::Task<> Initialize() override;

private:
    float delay = 1.0f;
};

}  // namespace Quorvel::Foundation::Initialization
