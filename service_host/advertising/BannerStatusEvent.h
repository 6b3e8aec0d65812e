#pragma once

#include "service_host/advertising/BannerPosition.h"
#include "service_host/advertising/BannerSize.h"

namespace Quorvel::Foundation::Advertising {

// Published on the event bus by banner services when a banner changes.
struct BannerStatusEvent {
    BannerStatusEvent(BannerSize size, BannerPosition position, bool isDisplaying)
        : Size(size), Position(position), IsDisplaying(isDisplaying) {}

    BannerSize Size;
    BannerPosition Position;
    bool IsDisplaying;
};

}  // namespace Quorvel::Foundation::Advertising
