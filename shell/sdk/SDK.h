#pragma once

#include <memory>

#include "engine/core/Resources.h"
#include "shell/interfaces/ISdk.h"
#include "shell/sdk/RemoteConfig.h"

namespace Core::SDK {

// The config store's owner. Initialize starts the store's load once and returns at once.
class SDK final : public Core::Interfaces::ISdk {
public:
    explicit SDK(Engine::Resources& resources) : _resources(resources) {}

    bool Initialized() const override { return _initialized; }
    void Initialize() override;
    Core::SDK::RemoteConfig& RemoteConfig() override;

private:
    Engine::Resources& _resources;
    bool _initialized = false;
    std::unique_ptr<Core::SDK::RemoteConfig> _remoteConfig;
};

}  // namespace Core::SDK
