/*
 * Carries a cancel signal from a source to the callbacks registered through its tokens. Tokens
 * share the state, while registrations and timed waits hold it weakly and so do not keep it alive.
 * Once the flag is set it stays set, and callbacks run at most once.
 */
#include "engine/core/CancellationToken.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace Engine {

void Detail::CancellationState::Cancel() {
    if (cancelled) return;
    // Set before the callbacks run, so one that registers another through a token has it run at
    // once instead of queued.
    cancelled = true;
    // Callbacks may unregister others (or themselves) while we walk: take them out first.
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& [id, callback] : pending) callback();
}

std::uint64_t Detail::CancellationState::Register(std::function<void()> callback) {
    const std::uint64_t id = nextId++;
    callbacks.emplace_back(id, std::move(callback));
    return id;
}

void Detail::CancellationState::Unregister(std::uint64_t id) {
    std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationRegistration::Reset() {
    // Ids start at 1, so 0 marks an empty registration; the lock fails when the state is already
    // gone.
    if (auto state = _state.lock(); state && _id != 0) state->Unregister(_id);
    _state.reset();
    _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledException{};
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    if (_state->cancelled) {
        callback();
        return {};
    }
    return CancellationRegistration{_state, _state->Register(std::move(callback))};
}

void CancellationTokenSource::CancelAfter(int milliseconds) {
    std::weak_ptr<Detail::CancellationState> weak = _state;
    // The values go in as parameters because the coroutine keeps those, while captures would die
    // with the temporary lambda.
    Forget([](int ms, std::weak_ptr<Detail::CancellationState> target,
              CancellationToken stop) -> Task<> {
        co_await Delay(ms, stop);
        if (auto state = target.lock()) state->Cancel();
    }(milliseconds, weak, CancellationToken{_timers->stop}));
}

}  // namespace Engine
