#pragma once

#include "engine/core/Task.h"
#include "shell/ui/EmptyIntent.h"

namespace GameScripts::UI::Windows {

// The splash's input: the task that completes when the config store has loaded.
class SplashIntent : public Core::UI::EmptyIntent {
public:
    explicit SplashIntent(Engine::Task<bool> remoteConfigInitTask)
        : _remoteConfigInitTask(std::move(remoteConfigInitTask)) {}

    const Engine::Task<bool>& RemoteConfigInitTask() const { return _remoteConfigInitTask; }

private:
    Engine::Task<bool> _remoteConfigInitTask;
};

}  // namespace GameScripts::UI::Windows
