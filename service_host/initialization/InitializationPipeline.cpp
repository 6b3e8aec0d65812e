/*
 * Runs start-up steps strictly in sequence in a coroutine, with the state field as the gate. Only
 * a pipeline that is still Waiting starts a run, and the run's end moves it to Success or Failed,
 * which no later call changes.
 */
#include "service_host/initialization/InitializationPipeline.h"

#include "engine/core/Log.h"
#include "service_host/utils/EngineCancellationTokenSource.h"

namespace Quorvel::Foundation::Initialization {

void InitializationPipeline::AddInitializer(std::shared_ptr<IInitializer> initializer) {
    initializers.push_back(std::move(initializer));
}

Engine::Task<> InitializationPipeline::Initialize() {
    switch (state) {
        case InitializationState::Waiting:
            break;
        case InitializationState::InProgress:
            // This caller's task completes at once while the run is still going, so its completion
            // does not mean the steps are done.
            Engine::Log::Info("[InitializationPipeline] already in progress");
            return Engine::Task<>::CompletedTask();
        case InitializationState::Success:
            Engine::Log::Info("[InitializationPipeline] already ininitialized");
            return Engine::Task<>::CompletedTask();
        case InitializationState::Failed:
            Engine::Log::Info("[InitializationPipeline] already failed initialization");
            return Engine::Task<>::CompletedTask();
    }
    // Set before Run starts, so a step that calls Initialize again is turned away instead of
    // starting a second run.
    state = InitializationState::InProgress;
    return Run();
}

Engine::Task<> InitializationPipeline::Run() {
    try {
        // The count is read again before every step: steps appended meanwhile run too.
        for (std::size_t index = 0; index < initializers.size(); ++index) {
            // The copy keeps the step alive across the co_await, even if AddInitializer makes the
            // vector reallocate meanwhile.
            const std::shared_ptr<IInitializer> step = initializers[index];
            co_await step->Initialize();
            // Cancellation seen here ends the run as Failed, even after the last step has
            // completed.
            Utils::EngineCancellationTokenSource::GlobalToken().ThrowIfCancellationRequested();
        }
    } catch (...) {
        state = InitializationState::Failed;
        throw;
    }
    state = InitializationState::Success;
}

}  // namespace Quorvel::Foundation::Initialization
