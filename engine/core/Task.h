#pragma once

// Tasks: C++20 coroutines that behave like the async methods the game is written around.
//
// - A coroutine returning Task<T> starts eagerly: it runs until its first pending co_await
//   before the call returns.
// - When a task completes, whoever awaits it is resumed inline, before the completing call
//   returns (TaskCompletionSource::SetResult runs the waiting code, then returns).
// - Errors travel with the task and are rethrown at co_await. Cancellation is an error of
//   type TaskCanceledException.
// - Dropping a Task does not cancel it: the coroutine keeps running to completion.
// - A coroutine waiting on a task that never completes is never freed: complete or cancel
//   every TaskCompletionSource you hand out (owners cancel theirs when they go away).
// - Tasks belong to the main thread: create, complete, await and drop them there. (Their
//   shared state is counted without atomics and recycled through a per-thread pool, which
//   is what makes a completion cost a few nanoseconds.)

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/SmallObjectPool.h"
#include "engine/core/compat/Coroutine.h"

namespace Engine {

class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("A task was canceled.") {}
};

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

// What to run when a task completes: a plain function with its context, or (with no
// function) the coroutine whose frame address is the context, resumed directly.
struct Continuation {
    void (*run)(void* context) = nullptr;
    void* context = nullptr;

    static Continuation Resume(std::coroutine_handle<> handle) {
        return {nullptr, handle.address()};
    }

    bool IsSet() const { return run != nullptr || context != nullptr; }
    void Invoke() const {
        if (run) {
            run(context);
        } else {
            std::coroutine_handle<>::from_address(context).resume();
        }
    }
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    // Ownership, counted by StatePtr (single thread, no atomics).
    void AddRef() noexcept { ++_references; }
    bool Release() noexcept { return --_references == 0; }

    // The completion sources that may still complete the task, counted by TaskCompletionSource.
    void AddSource() noexcept { ++_sources; }
    bool ReleaseSource() noexcept { return --_sources == 0; }

    TaskStatus Status() const { return _status; }
    bool IsDone() const { return _status != TaskStatus::Pending; }
    const std::exception_ptr& Exception() const { return _exception; }

    // Runs `continuation` when the task completes; at once if it already has.
    void OnCompleted(Continuation continuation) {
        if (IsDone()) {
            continuation.Invoke();
            return;
        }
        Await(continuation);
    }

    // Runs `continuation` when the task completes, which it has not yet (an awaiter's suspend,
    // right after it found the task pending).
    void Await(Continuation continuation) {
        if (!_first.IsSet()) [[likely]] {
            _first = continuation;
        } else {
            AddWaiter(continuation);
        }
    }

    bool TrySetException(std::exception_ptr error) {
        if (IsDone()) return false;
        _exception = std::move(error);
        _status = IsCancellation(_exception) ? TaskStatus::Canceled : TaskStatus::Faulted;
        RunContinuations();
        return true;
    }

    bool TrySetCanceled() {
        return TrySetException(std::make_exception_ptr(TaskCanceledException{}));
    }

    void RethrowIfFailed() const {
        if (_exception) std::rethrow_exception(_exception);
    }

protected:
    // Marks success and resumes the waiters in the order they started waiting.
    void Succeed() {
        _status = TaskStatus::Succeeded;
        RunContinuations();
    }

private:
    static bool IsCancellation(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const TaskCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    // One waiter is the common case and stays on the fast path; more go to a list.
    void RunContinuations() {
        Continuation first = std::exchange(_first, {});
        if (_hasMore) [[unlikely]] {
            RunWithMore(first);
            return;
        }
        if (first.IsSet()) first.Invoke();
    }

    [[gnu::noinline]] void AddWaiter(Continuation continuation) {
        _more.push_back(continuation);
        _hasMore = true;
    }

    [[gnu::noinline]] void RunWithMore(Continuation first) {
        std::vector<Continuation> more = std::move(_more);
        _more.clear();
        _hasMore = false;
        if (first.IsSet()) first.Invoke();
        for (const Continuation& c : more) c.Invoke();
    }

    std::uint32_t _references = 1;
    std::uint32_t _sources = 0;
    TaskStatus _status = TaskStatus::Pending;
    std::exception_ptr _exception;
    Continuation _first;
    bool _hasMore = false;  // _more holds waiters (kept apart: one waiter is the common case)
    std::vector<Continuation> _more;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        if (IsDone()) return false;
        _value.emplace(std::forward<U>(value));
        Succeed();
        return true;
    }
    T Get() const {
        RethrowIfFailed();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        if (IsDone()) return false;
        Succeed();
        return true;
    }
    void Get() const { RethrowIfFailed(); }
};

// Shared ownership of a task's state, like std::shared_ptr but counted without atomics and
// kept in pooled memory.
template <class T>
class StatePtr {
public:
    StatePtr() = default;
    StatePtr(std::nullptr_t) {}
    static StatePtr Make() { return StatePtr(PoolNew<TaskState<T>>()); }

    StatePtr(const StatePtr& other) noexcept : _state(other._state) {
        if (_state) _state->AddRef();
    }
    StatePtr(StatePtr&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    StatePtr& operator=(StatePtr other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~StatePtr() {
        if (_state && _state->Release()) PoolDelete(_state);
    }

    TaskState<T>* get() const noexcept { return _state; }
    TaskState<T>* operator->() const noexcept { return _state; }
    TaskState<T>& operator*() const noexcept { return *_state; }
    explicit operator bool() const noexcept { return _state != nullptr; }
    friend bool operator==(const StatePtr& a, std::nullptr_t) noexcept { return !a._state; }
    friend bool operator==(const StatePtr& a, const StatePtr& b) noexcept {
        return a._state == b._state;
    }

private:
    explicit StatePtr(TaskState<T>* state) : _state(state) {}
    TaskState<T>* _state = nullptr;
};

}  // namespace Detail

template <class T = void>
class Task;

namespace Detail {

template <class T>
struct PromiseBase {
    StatePtr<T> state = StatePtr<T>::Make();

    std::suspend_never initial_suspend() noexcept { return {}; }

    // The frame is destroyed first, then the waiters run: nothing of the finished coroutine
    // is alive while its awaiters continue.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            StatePtr<T> keep = std::move(handle.promise().state);
            auto finish = std::move(handle.promise().finish);
            handle.destroy();
            finish(*keep);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() {
        std::exception_ptr error = std::current_exception();
        finish.error = error;
    }

    struct FinishWith {
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        void operator()(TaskState<T>& s) {
            if (error) {
                s.TrySetException(error);
            } else if constexpr (std::is_void_v<T>) {
                s.TrySetResult();
            } else {
                s.TrySetResult(std::move(*value));
            }
        }
    };
    FinishWith finish;
};

}  // namespace Detail

namespace Detail {

// What every task offers, whatever its value type: its state, and being awaited.
template <class T>
class TaskBase {
public:
    TaskBase() = default;
    explicit TaskBase(StatePtr<T> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state->Status(); }
    bool IsCompleted() const { return _state->IsDone(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::exception_ptr Exception() const { return _state->Exception(); }
    // The value of a completed task; rethrows its error. Must not be called while pending.
    T Result() const { return _state->Get(); }

    // Runs `continuation` when the task completes (at once if it has).
    void OnCompleted(Continuation continuation) const { _state->OnCompleted(continuation); }
    const StatePtr<T>& State() const { return _state; }

    // The awaiter shares the state, so it stays valid even when the task it came from is
    // gone; awaiting a temporary task hands its share over instead of copying it.
    struct Awaiter {
        StatePtr<T> state;
        bool await_ready() const noexcept { return state->IsDone(); }
        void await_suspend(std::coroutine_handle<> waiter) const {
            // Still pending: await_ready just said so, and nothing runs in between.
            state->Await(Continuation::Resume(waiter));
        }
        T await_resume() const { return state->Get(); }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{_state}; }
    Awaiter operator co_await() && noexcept { return Awaiter{std::move(_state)}; }

protected:
    // A task already completed by `complete(state)`.
    template <class Complete>
    static StatePtr<T> Completed(Complete&& complete) {
        auto state = StatePtr<T>::Make();
        complete(*state);
        return state;
    }

private:
    StatePtr<T> _state;
};

}  // namespace Detail

// The result of an asynchronous operation that completes at most once.
template <class T>
class [[nodiscard]] Task : public Detail::TaskBase<T> {
public:
    struct promise_type : Detail::PromiseBase<T> {
        Task get_return_object() { return Task{this->state}; }
        template <class U>
        void return_value(U&& value) {
            this->finish.value.emplace(std::forward<U>(value));
        }
    };

    using Detail::TaskBase<T>::TaskBase;

    static Task FromResult(T value) {
        return Task{Task::Completed([&](auto& s) { s.TrySetResult(std::move(value)); })};
    }
};

template <>
class [[nodiscard]] Task<void> : public Detail::TaskBase<void> {
public:
    struct promise_type : Detail::PromiseBase<void> {
        Task get_return_object() { return Task{this->state}; }
        void return_void() {}
    };

    using Detail::TaskBase<void>::TaskBase;

    static Task CompletedTask() {
        return Task{Completed([](auto& s) { s.TrySetResult(); })};
    }
    static Task FromException(std::exception_ptr error) {
        return Task{Completed([&](auto& s) { s.TrySetException(std::move(error)); })};
    }
    static Task Canceled() {
        return Task{Completed([](auto& s) { s.TrySetCanceled(); })};
    }
};

// Completes a task from outside. Completing it resumes the awaiting code before returning.
// Copies share the task. When the last copy goes away with the task still pending, nothing can
// complete it any more: it is cancelled then, so its waiters unwind instead of waiting forever
// (a coroutine left waiting would keep its frame, and everything it holds, alive for good).
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(Detail::StatePtr<T>::Make()) { _state->AddSource(); }
    TaskCompletionSource(const TaskCompletionSource& other) : _state(other._state) {
        _state->AddSource();
    }
    TaskCompletionSource(TaskCompletionSource&& other) noexcept : _state(other._state) {
        _state->AddSource();
    }
    TaskCompletionSource& operator=(const TaskCompletionSource& other) {
        TaskCompletionSource copy(other);
        std::swap(_state, copy._state);
        return *this;
    }
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        return *this = static_cast<const TaskCompletionSource&>(other);
    }
    ~TaskCompletionSource() {
        // Keeps the state alive while the waiters run.
        Detail::StatePtr<T> state = std::move(_state);
        if (state->ReleaseSource() && !state->IsDone()) state->TrySetCanceled();
    }

    Task<T> GetTask() const { return Task<T>{_state}; }
    bool IsCompleted() const { return _state->IsDone(); }

    template <class... U>
    void SetResult(U&&... value) {
        if (!_state->TrySetResult(std::forward<U>(value)...)) ThrowAlreadyCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!_state->TrySetException(std::move(error))) ThrowAlreadyCompleted();
    }
    void SetCanceled() {
        if (!_state->TrySetCanceled()) ThrowAlreadyCompleted();
    }

    template <class... U>
    bool TrySetResult(U&&... value) {
        return _state->TrySetResult(std::forward<U>(value)...);
    }
    bool TrySetException(std::exception_ptr error) {
        return _state->TrySetException(std::move(error));
    }
    bool TrySetCanceled() { return _state->TrySetCanceled(); }

private:
    [[noreturn]] static void ThrowAlreadyCompleted() {
        throw std::logic_error(
            "An attempt was made to transition a task to a final state when it had already "
            "completed.");
    }

    Detail::StatePtr<T> _state;
};

namespace Detail {
// A coroutine nobody waits for; used internally to observe tasks.
struct Detached {
    struct promise_type {
        Detached get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
};

void LogEscapedError(const std::exception_ptr& error, const char* what) noexcept;
}  // namespace Detail

// Starts watching a task nobody awaits. An error that escapes it is written to the error log
// with its message; a cancellation is not an error. Never ends the process.
template <class T>
void Forget(Task<T> task, const char* what = "a background task") {
    [](Task<T> t, const char* label) -> Detail::Detached {
        try {
            co_await t;
        } catch (const TaskCanceledException&) {
        } catch (...) {
            Detail::LogEscapedError(std::current_exception(), label);
        }
    }(std::move(task), what);
}

// Completes with the index of the first of `tasks` to complete; a failed or cancelled task
// counts as completed (its error is not rethrown here).
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    TaskCompletionSource<std::size_t> any;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        [](Task<T> t, TaskCompletionSource<std::size_t> source,
           std::size_t index) -> Detail::Detached {
            try {
                co_await t;
            } catch (...) {
            }
            source.TrySetResult(index);
        }(tasks[i], any, i);
    }
    return any.GetTask();
}

// A task that completes when `task` does, without its value.
inline Task<void> IgnoreResult(Task<void> task) {
    return task;
}
template <class T>
Task<void> IgnoreResult(Task<T> task) {
    co_await task;
}

template <class A, class B>
Task<std::size_t> WhenAny(const Task<A>& first, const Task<B>& second) {
    return WhenAny(std::vector<Task<void>>{IgnoreResult(first), IgnoreResult(second)});
}

// Completes when every task has completed. If any failed, the first error (in list order) is
// rethrown, but only after all of them have finished.
template <class T>
Task<void> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr firstError;
    for (Task<T>& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace Engine
