#pragma once

#include <string>

namespace Quorvel::Foundation::Localization {

// A language and region, e.g. { "en", "US" }.
struct CultureInfo {
    std::string language;
    std::string region;
    bool operator==(const CultureInfo&) const = default;
};

}  // namespace Quorvel::Foundation::Localization
