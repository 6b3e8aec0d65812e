#pragma once

#include "service_host/remote_config/IRemoteConfig.h"

namespace Quorvel::Foundation::RemoteConfig {

// The host's default remote configuration: asks the IRemoteConfigService services of the
// host's container, in registration order.
class CommonRemoteConfig final : public IRemoteConfig {
public:
    using IRemoteConfig::TryGetValue;
    bool TryGetValue(std::string_view key, Engine::Json::Value& value,
                     const std::function<bool(const Engine::Json::Value&)>& accept) override;
};

}  // namespace Quorvel::Foundation::RemoteConfig
