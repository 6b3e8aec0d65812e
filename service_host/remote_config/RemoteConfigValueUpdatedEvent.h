#pragma once

#include <memory>
#include <string>
#include <utility>

#include "service_host/remote_config/IRemoteConfigService.h"

namespace Quorvel::Foundation::RemoteConfig {

// Published on the event bus by a remote-config service when one of its values changed.
struct RemoteConfigValueUpdatedEvent {
    RemoteConfigValueUpdatedEvent(std::shared_ptr<IRemoteConfigService> service, std::string key)
        : Service(std::move(service)), Key(std::move(key)) {}

    std::shared_ptr<IRemoteConfigService> Service;
    std::string Key;

    // Asks Service for Key.
    template <class TValue>
    bool TryGetValue(TValue& value) const {
        return Service && Service->TryGetValue(Key, value);
    }
};

}  // namespace Quorvel::Foundation::RemoteConfig
