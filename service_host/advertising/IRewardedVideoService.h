/*
 * The contract for a rewarded video provider: availability is a direct query, while the outcome of
 * showing arrives through the callback, not a return value.
 */
#pragma once

#include <functional>

#include "service_host/advertising/RewardedVideoResult.h"

namespace Quorvel::Foundation::Advertising {

class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // `onResult` may be empty.
    virtual void ShowRewardedVideo(std::function<void(RewardedVideoResult)> onResult) = 0;
};

}  // namespace Quorvel::Foundation::Advertising
