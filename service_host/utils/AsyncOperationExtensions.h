#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Task.h"

namespace Quorvel::Foundation::Utils {

// An engine operation that finishes later (a scene or resource load) and tells a callback when
// it has; an operation already finished calls it at once.
template <class T>
concept AsyncOperation = requires(T& operation, std::function<void()> callback) {
    operation.OnCompleted(std::move(callback));
};

struct AsyncOperationExtensions {
    // Makes the operation awaitable: co_await AsyncOperationExtensions::GetAwaiter(load);
    template <AsyncOperation TOperation>
    static auto GetAwaiter(TOperation& operation) {
        Engine::TaskCompletionSource<> completion;
        operation.OnCompleted([completion]() mutable { completion.TrySetResult(); });
        return completion.GetTask().operator co_await();
    }
};

}  // namespace Quorvel::Foundation::Utils
