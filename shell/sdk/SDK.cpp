/*
 * Builds the config store on first access, even before Initialize, handing it BuiltInTuning as its
 * fallback; later calls share that instance.
 */
#include "shell/sdk/SDK.h"

#include "shell/sdk/BuiltInTuning.h"

namespace Core::SDK {

void SDK::Initialize() {
    if (_initialized) return;
    RemoteConfig().Init();
    _initialized = true;
}

Core::SDK::RemoteConfig& SDK::RemoteConfig() {
    if (!_remoteConfig)
        _remoteConfig = std::make_unique<Core::SDK::RemoteConfig>(_resources, BuiltInTuning);
    return *_remoteConfig;
}

}  // namespace Core::SDK
