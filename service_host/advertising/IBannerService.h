/*
 * The contract for a banner provider: state is read through const queries, while showing and
 * hiding return nothing, so their effect is seen by asking again.
 */
#pragma once

#include "service_host/advertising/BannerPosition.h"
#include "service_host/advertising/BannerSize.h"

namespace Quorvel::Foundation::Advertising {

class IBannerService {
public:
    virtual ~IBannerService() = default;

    virtual BannerSize GetBannerSize() const = 0;
    virtual BannerPosition GetBannerPosition() const = 0;
    virtual bool IsBannerDisplaying() const = 0;
    virtual bool IsBannerAvailable() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Quorvel::Foundation::Advertising
