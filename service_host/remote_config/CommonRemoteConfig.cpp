/*
 * Looks up a key across the registered remote-config services and returns the first answer that
 * `accept` takes.
 */
#include "service_host/remote_config/CommonRemoteConfig.h"

#include <string>

#include "service_host/AppHost.h"
#include "service_host/ioc/IServiceContainer.h"
#include "service_host/logging/LoggingExtensions.h"
#include "service_host/remote_config/IRemoteConfigService.h"

namespace Quorvel::Foundation::RemoteConfig {

bool CommonRemoteConfig::TryGetValue(
    std::string_view key, Engine::Json::Value& value,
    const std::function<bool(const Engine::Json::Value&)>& accept) {
    Logging::LoggingExtensions::Log(
        AppHost::Logging(), Logging::LoggingModules::RemoteConfig,
        "[Foundation.RemoteConfig] requesting remote value for key '" + std::string(key) + "'");
    value = Engine::Json::Value();
    auto services = AppHost::ServiceContainer()->GetServices<IRemoteConfigService>();
    if (!services) return false;
    for (IRemoteConfigService& service : *services) {
        // Kept local, so a refused answer never reaches the caller's `value`.
        Engine::Json::Value answer;
        // `accept` runs only on a real answer and may itself store the converted value, as
        // IRemoteConfig's template does. If the first service holds text where a number is wanted,
        // the refusal moves the search on to the second.
        if (service.TryGetValue(key, answer) && accept(answer)) {
            value = std::move(answer);
            return true;
        }
    }
    return false;
}

}  // namespace Quorvel::Foundation::RemoteConfig
