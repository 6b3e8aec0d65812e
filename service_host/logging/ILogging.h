#pragma once

#include <string_view>

namespace Quorvel::Foundation::Logging {

// Where the service host's debug lines go.
class ILogging {
public:
    virtual ~ILogging() = default;

    virtual void Log(std::string_view info) = 0;
};

}  // namespace Quorvel::Foundation::Logging
