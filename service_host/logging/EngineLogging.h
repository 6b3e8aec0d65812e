#pragma once

#include "service_host/logging/ILogging.h"

namespace Quorvel::Foundation::Logging {

// Writes each line unchanged to the engine's log at information level.
class EngineLogging final : public ILogging {
public:
    void Log(std::string_view info) override;
};

}  // namespace Quorvel::Foundation::Logging
