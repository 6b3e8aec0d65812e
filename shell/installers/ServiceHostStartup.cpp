#include "shell/installers/ServiceHostStartup.h"

#include <memory>

#include "analytics_modules/AnalyticsModules.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"

namespace Core::Installers {

using Quorvel::Foundation::AppHost;
using Quorvel::Foundation::AppHostSettings;

bool ConfigureServiceHost(const std::filesystem::path& assetsRoot,
                          std::optional<std::uint32_t> loggingMask) {
    // The settings source must be in place before the host is first touched (even asking
    // for its state builds it, and it reads its settings then). Only the first call sets it.
    static bool settingsSourceSet = false;
    if (!settingsSourceSet) {
        settingsSourceSet = true;
        // The settings name the analytics modules' initializers: make them known first.
        Quorvel::Modules::RegisterInitializers();
        // The host reads the mask as a signed 32-bit value: keep the bits, not the number.
        if (loggingMask) {
            AppHostSettings::OverrideDebugLoggingMask(static_cast<std::int32_t>(*loggingMask));
        }
        AppHostSettings::UseResources(std::make_shared<const Engine::Resources>(assetsRoot));
    }
    if (AppHost::State() != Quorvel::Foundation::AppHostState::NotConfigured) return false;
    AppHost::Configure();
    return true;
}

void StartServiceHost(const std::filesystem::path& assetsRoot,
                      std::optional<std::uint32_t> loggingMask) {
    if (ConfigureServiceHost(assetsRoot, loggingMask))
        Engine::Forget(AppHost::Initialize(), "the service host's initialization");
}

}  // namespace Core::Installers
