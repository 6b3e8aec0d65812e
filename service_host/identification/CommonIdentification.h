#pragma once

#include "service_host/identification/IIdentification.h"

namespace Quorvel::Foundation::Identification {

// The host's default identification: the most recently registered IIdentificationService.
class CommonIdentification final : public IIdentification {
public:
    bool IsAvailable() const override;
    std::optional<std::string> UserID() const override;
};

}  // namespace Quorvel::Foundation::Identification
