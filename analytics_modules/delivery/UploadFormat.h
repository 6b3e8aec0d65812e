#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

// How one service takes a batch of events: each event is the JSON text the file transport
// writes as a line; the format wraps them into the service's upload request.
class IUploadFormat {
public:
    virtual ~IUploadFormat() = default;

    virtual std::size_t MaxBatch() const = 0;
    virtual HttpRequest Build(const std::vector<std::string>& events) const = 0;
};

}  // namespace Quorvel::Modules::Delivery
