#pragma once

#include "service_host/localization/ILocalizationService.h"

namespace Quorvel::Foundation::Localization {

// The host's default localization: asks the ILocalizationService services of the host's
// container in registration order. Do not register it in the container itself.
class CommonLocalization final : public ILocalizationService {
public:
    bool TryGetValue(const CultureInfo& cultureInfo, std::string_view id, bool isBold,
                     std::optional<std::string>& value, std::optional<std::string>& font) override;
};

}  // namespace Quorvel::Foundation::Localization
