#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service_host/localization/CultureInfo.h"

namespace Quorvel::Foundation::Localization {

class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;

    // The text of `id` in `cultureInfo` (in its bold face when `isBold`), and the font resource
    // (by name) to render it with. False, with both empty, when the text is unknown.
    virtual bool TryGetValue(const CultureInfo& cultureInfo, std::string_view id, bool isBold,
                             std::optional<std::string>& value,
                             std::optional<std::string>& font) = 0;
};

}  // namespace Quorvel::Foundation::Localization
