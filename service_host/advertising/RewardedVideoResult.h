/*
 * Outcomes of a rewarded video request; the numbers differ from InterstitialResult (2 is Failed
 * here, Succeeded there), so never cast between them.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Advertising {

enum class RewardedVideoResult : std::int32_t {
    NotAvailable = 0,
    NoConnection = 1,
    Failed = 2,
    Succeeded = 3,
};

}  // namespace Quorvel::Foundation::Advertising
