/*
 * Checks a line's module against the settings at each call, then forwards or drops it.
 */
#include "service_host/logging/LoggingExtensions.h"

#include "service_host/AppHostSettings.h"

namespace Quorvel::Foundation::Logging {

bool LoggingExtensions::IsEnabled(LoggingModules module) {
    const AppHostSettings* settings = AppHostSettings::Instance();
    // Without a settings instance every module counts as disabled.
    return settings && settings->IsModuleLoggingEnabled(module);
}

void LoggingExtensions::Log(ILogging& logger, LoggingModules module, std::string_view info) {
    if (IsEnabled(module)) logger.Log(info);
}

}  // namespace Quorvel::Foundation::Logging
