#pragma once

#include <optional>
#include <string>

namespace Quorvel::Foundation::Identification {

class IIdentification {
public:
    virtual ~IIdentification() = default;

    // Whether an identification provider is registered.
    virtual bool IsAvailable() const = 0;
    // The provider's user ID, or nothing without a provider. The provider's errors propagate.
    virtual std::optional<std::string> UserID() const = 0;
};

}  // namespace Quorvel::Foundation::Identification
