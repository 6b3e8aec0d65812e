#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
struct CancellationState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;

    void Cancel();
    std::uint64_t Register(std::function<void()> callback);
    void Unregister(std::uint64_t id);
};
}  // namespace Detail

// Unregisters its callback when destroyed (or on Reset()). Move-only.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept {
        *this = std::move(other);
    }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Reset(); }

    void Reset();

private:
    std::weak_ptr<Detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

// A view of a CancellationTokenSource. A default-constructed token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state)
        : _state(std::move(state)) {}

    bool CanBeCancelled() const { return _state != nullptr; }
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    // Throws TaskCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the source is cancelled (at once if it already is). The callback
    // stays registered while the returned registration lives.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

// Owns a cancellation signal. Owners of pending work (a window, a scene) keep one and cancel
// it when they go away, so that nothing they started resumes into a dead object.
class CancellationTokenSource {
public:
    CancellationTokenSource()
        : _state(std::make_shared<Detail::CancellationState>()),
          _timers(std::make_shared<Timers>()) {}

    CancellationToken Token() const { return CancellationToken{_state}; }
    bool IsCancellationRequested() const { return _state->cancelled; }

    // Cancels now: every registered callback runs, in registration order, before this returns.
    void Cancel() { _state->Cancel(); }
    // Cancels after `milliseconds` on the current scheduler's clock. When the last copy of
    // the source goes first, the wait goes with it (no timer outlives its source).
    void CancelAfter(int milliseconds);

private:
    // Stops the CancelAfter waits of a source when its last copy is gone.
    struct Timers {
        Timers() : stop(std::make_shared<Detail::CancellationState>()) {}
        ~Timers() { stop->Cancel(); }
        Timers(const Timers&) = delete;
        Timers& operator=(const Timers&) = delete;
        std::shared_ptr<Detail::CancellationState> stop;
    };

    std::shared_ptr<Detail::CancellationState> _state;
    std::shared_ptr<Timers> _timers;
};

}  // namespace Engine
