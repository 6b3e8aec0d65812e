/*
 * Outcomes of an interstitial request; a value-initialized result reads as NotAvailable.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Advertising {

enum class InterstitialResult : std::int32_t {
    NotAvailable = 0,
    Failed = 1,
    Succeeded = 2,
};

}  // namespace Quorvel::Foundation::Advertising
