#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Logging {

// One bit per module that writes debug lines; AppHostSettings' debugLoggingMask picks the
// modules whose lines are written.
enum class LoggingModules : std::int32_t {
    Custom = 1,           // the analytics modules' own warnings
    AppHost = 2,          // the host's configuration warnings
    Analytics = 4,        // events and user properties, facade and modules
    Advertising = 8,      // the advertising facade
    RemoteConfig = 32,    // the remote-configuration facade
    Identification = 64,  // the identification facade
    Localization = 128,   // the localization facade
};

constexpr LoggingModules operator|(LoggingModules a, LoggingModules b) {
    return static_cast<LoggingModules>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace Quorvel::Foundation::Logging
