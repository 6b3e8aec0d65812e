#pragma once

#include <string>

namespace Quorvel::Foundation::Identification {

// A provider of the user's ID. May throw when it is not ready.
class IIdentificationService {
public:
    virtual ~IIdentificationService() = default;

    virtual std::string UserID() const = 0;
};

}  // namespace Quorvel::Foundation::Identification
