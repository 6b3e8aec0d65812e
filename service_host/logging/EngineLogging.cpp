/*
 * Passes host log lines on to the engine; filtering by module happens earlier, in
 * LoggingExtensions.
 */
#include "service_host/logging/EngineLogging.h"

#include "engine/core/Log.h"

namespace Quorvel::Foundation::Logging {

void EngineLogging::Log(std::string_view info) {
    Engine::Log::Write(Engine::Log::Level::Info, info);
}

}  // namespace Quorvel::Foundation::Logging
