/*
 * Numbers the kinds of advertising consecutively in 32 bits; they are not combinable flags.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Advertising {

enum class AdvertisingModule : std::int32_t {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    RewardedVideo = 3,
};

}  // namespace Quorvel::Foundation::Advertising
