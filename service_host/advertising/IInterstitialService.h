/*
 * The contract for an interstitial provider: availability is a direct query, while the outcome of
 * showing arrives through the callback, not a return value.
 */
#pragma once

#include <functional>

#include "service_host/advertising/InterstitialResult.h"

namespace Quorvel::Foundation::Advertising {

class IInterstitialService {
public:
    virtual ~IInterstitialService() = default;

    virtual bool IsInterstitialAvailable() const = 0;
    // `onResult` may be empty.
    virtual void ShowInterstitial(std::function<void(InterstitialResult)> onResult) = 0;
};

}  // namespace Quorvel::Foundation::Advertising
