#pragma once

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"

namespace App {

// Another clock's UTC time moved by a fixed offset (a tester jumping ahead to see lives come
// back); its monotonic time is the other clock's, untouched.
class OffsetClock final : public Engine::IClock {
public:
    OffsetClock(std::unique_ptr<Engine::IClock> inner, std::chrono::seconds offset)
        : _inner(std::move(inner)), _offset(offset) {}

    UtcTime UtcNow() const override { return _inner->UtcNow() + _offset; }
    Monotonic MonotonicNow() const override { return _inner->MonotonicNow(); }
    Engine::IClock& Inner() const { return *_inner; }

private:
    std::unique_ptr<Engine::IClock> _inner;
    std::chrono::seconds _offset;
};

}  // namespace App
