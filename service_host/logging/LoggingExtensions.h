#pragma once

#include <memory>
#include <string_view>

#include "service_host/logging/ILogging.h"
#include "service_host/logging/LoggingModules.h"

namespace Quorvel::Foundation::Logging {

// Module-tagged lines: written through `logger` only when the module's bit is in the
// settings' debugLoggingMask. Every module-tagged line of the host and its modules goes here.
struct LoggingExtensions {
    // True when lines of `module` are written. Lets callers skip building a line nobody reads.
    static bool IsEnabled(LoggingModules module);

    static void Log(ILogging& logger, LoggingModules module, std::string_view info);
    static void Log(const std::shared_ptr<ILogging>& logger, LoggingModules module,
                    std::string_view info) {
        if (logger) Log(*logger, module, info);
    }
};

}  // namespace Quorvel::Foundation::Logging
