#pragma once

#include <memory>
#include <vector>

#include "service_host/initialization/IInitializer.h"
#include "service_host/initialization/InitializationState.h"

namespace Quorvel::Foundation::Initialization {

// Runs start-up steps one after another and keeps one outcome for the whole run. A run happens
// at most once: later calls only log why they were refused and complete. The pipeline must
// outlive its run (the host keeps its pipeline for the life of the process).
class InitializationPipeline final : public IInitializer {
public:
    InitializationPipeline() = default;
    explicit InitializationPipeline(std::vector<std::shared_ptr<IInitializer>> initializers)
        : initializers(std::move(initializers)) {}

    // Appends a step; a step added during a run still runs in that run.
    void AddInitializer(std::shared_ptr<IInitializer> initializer);

    // Runs every step in order, checking the global cancellation token after each. Completes
    // when the last has; fails (or is cancelled) with the first step's error, after which the
    // remaining steps never run.
    Engine::Task<> Initialize() override;

    InitializationState State() const { return state; }

private:
    Engine::Task<> Run();

    std::vector<std::shared_ptr<IInitializer>> initializers;
    InitializationState state = InitializationState::Waiting;
};

}  // namespace Quorvel::Foundation::Initialization
